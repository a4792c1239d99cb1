/*
 * Collects the rows of a listing into nested groups of one to kMaxLevels levels. It keeps
 * per-group totals, grand totals and running balances of named amounts, then writes everything
 * into Values lists for a template. It also makes the anchor marks that tag rows in the rendered
 * HTML, and it turns per-row amounts into per-page totals. setLevels must come before the first
 * row, and balances should be added before the rows that feed them. Rows are added in group order,
 * and a group opens whenever a key differs from the open group's. keepGroups may then filter and
 * reorder outer groups, and writeTo and pageTotals read the result. Row amounts sit in one flat
 * block, amountNames_.size() per row. rowGroups_ records each row's group index per level, and
 * each group holds its first row and count, so a group's rows stay contiguous.
 */
#include "Tabulation.h"

#include <QRegularExpression>

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace lumiro::report {

QString rowMarkName(int linha)
{
    // The anchor name that rowMark writes for the same row number.
    return QStringLiteral("lumiro-linha-") + QString::number(linha);
}

QString rowMark(int linha)
{
    // Written into one buffer: a listing marks each of its thousands of rows.
    static constexpr char16_t kHead[] = u"<a name=\"lumiro-linha-";
    static constexpr char16_t kTail[] = u"\"></a>";
    // One is subtracted for the terminating null of each literal.
    constexpr int head = int(std::size(kHead)) - 1;
    constexpr int tail = int(std::size(kTail)) - 1;
    // Ten digits and a sign cover any int.
    char16_t digits[12];
    int count = 0;
    // Negation is done in unsigned arithmetic, so INT_MIN does not overflow.
    unsigned int rest = linha < 0 ? 0u - unsigned(linha) : unsigned(linha);
    // Digits come out last first; for 42 the buffer holds '2', '4', and the loop below writes them
    // reversed as <a name="lumiro-linha-42"></a>.
    do {
        digits[count++] = char16_t(u'0' + rest % 10);
        rest /= 10;
    } while (rest > 0);
    if (linha < 0)
        digits[count++] = u'-';
    QString out(head + count + tail, Qt::Uninitialized);
    QChar* at = out.data();
    for (int i = 0; i < head; ++i)
        *at++ = QChar(kHead[i]);
    while (count > 0)
        *at++ = QChar(digits[--count]);
    for (int i = 0; i < tail; ++i)
        *at++ = QChar(kTail[i]);
    return out;
}

QString withoutRowMarks(const QString& html)
{
    // Removes every mark rowMark writes for a non-negative row number, leaving the rest of the
    // HTML as it is.
    static const QRegularExpression mark(QStringLiteral("<a name=\"lumiro-linha-\\d+\"></a>"));
    QString out = html;
    out.remove(mark);
    return out;
}

// rowPage[r] is row r's page, counted from 0. Rows missing from either vector, and pages outside
// 0..pageCount-1, are ignored, and a negative pageCount gives no pages.
std::vector<Values> pageTotalValues(const PageTotalSource& source, const std::vector<int>& rowPage, int pageCount)
{
    const int n = int(source.names.size());
    std::vector<std::vector<Money>> perPage(std::size_t(std::max(pageCount, 0)), std::vector<Money>(std::size_t(n)));
    for (std::size_t r = 0; r < source.rows.size() && r < rowPage.size(); ++r) {
        const int page = rowPage[r];
        if (page < 0 || page >= pageCount)
            continue;
        for (int i = 0; i < n && std::size_t(i) < source.rows[r].size(); ++i)
            perPage[std::size_t(page)][std::size_t(i)] += source.rows[r][std::size_t(i)];
    }
    std::vector<Values> out;
    std::vector<Money> carried(static_cast<std::size_t>(n));
    // For each name, "_pagina" is the page's own sum, "_transporte" is the sum of earlier pages
    // and "_acumulado" is both together. With page sums 10 and 5, page 0 gets 10, 0, 10 and page 1
    // gets 5, 10, 15.
    for (int p = 0; p < pageCount; ++p) {
        Values v;
        for (int i = 0; i < n; ++i) {
            const QString& name = source.names[i];
            const Money onPage = perPage[std::size_t(p)][std::size_t(i)];
            v.set(name + QStringLiteral("_pagina"), onPage);
            v.set(name + QStringLiteral("_transporte"), carried[std::size_t(i)]);
            carried[std::size_t(i)] += onPage;
            v.set(name + QStringLiteral("_acumulado"), carried[std::size_t(i)]);
        }
        out.push_back(std::move(v));
    }
    return out;
}

// totals_ is sized from amountNames_ after the move, which relies on amountNames_ being
// initialised first.
Tabulation::Tabulation(QStringList amountNames)
    : amountNames_(std::move(amountNames)), totals_(std::size_t(amountNames_.size()))
{
}

int Tabulation::amountIndex(const QString& name) const
{
    // An empty name and an unknown name both give -1, meaning no amount.
    return name.isEmpty() ? -1 : int(amountNames_.indexOf(name));
}

void Tabulation::setLevels(std::vector<Level> levels)
{
    // Levels cannot change once rows exist, because those rows' group indices were built for the
    // old levels.
    if (levels.empty() || int(levels.size()) > kMaxLevels)
        throw std::invalid_argument("a listing has one to three levels of groups");
    if (!rows_.empty())
        throw std::logic_error("the group levels are set before the first row");
    levels_ = std::move(levels);
}

void Tabulation::addBalance(const QString& name, const QString& plus, const QString& minus, Money opening, bool perGroup)
{
    // Per group means restarting at every new outer group. Level -1 never restarts, since addRow
    // only restarts balances whose level is at least the changed level, which is 0 or more.
    addLevelBalance(name, plus, minus, opening, perGroup ? 0 : -1);
}

void Tabulation::addLevelBalance(const QString& name, const QString& plus, const QString& minus, Money opening, int level)
{
    Balance b;
    b.name = name;
    // Unknown or empty amount names give -1 and are skipped when the balance is updated.
    b.plus = amountIndex(plus);
    b.minus = amountIndex(minus);
    b.opening = opening;
    b.restartLevel = level;
    b.current = opening;
    balances_.push_back(b);
}

Values& Tabulation::add(Values texts, const std::vector<Money>& amounts, const QString& groupKey,
                        const Values& groupHeader)
{
    const KeyRef key{&groupKey, &groupHeader};
    // This overload gives one key, so it works only for a one-level listing.
    return addRow(std::move(texts), amounts.data(), amounts.size(), &key, 1);
}

Values& Tabulation::add(Values texts, std::initializer_list<Money> amounts, const QString& groupKey,
                        const Values& groupHeader)
{
    const KeyRef key{&groupKey, &groupHeader};
    return addRow(std::move(texts), amounts.begin(), amounts.size(), &key, 1);
}

Values& Tabulation::add(Values texts, const std::vector<Money>& amounts, const std::vector<GroupKey>& keys)
{
    return addRow(std::move(texts), amounts, keys);
}

Values& Tabulation::addRow(Values v, const std::vector<Money>& amounts, const std::vector<GroupKey>& keys,
                           bool startsGroup)
{
    // Checked before filling the fixed-size array below.
    if (keys.size() > std::size_t(kMaxLevels))
        throw std::invalid_argument("a row gives one group key per level");
    KeyRef refs[kMaxLevels];
    for (std::size_t l = 0; l < keys.size(); ++l)
        refs[l] = {&keys[l].key, &keys[l].header};
    return addRow(std::move(v), amounts.data(), amounts.size(), refs, keys.size(), startsGroup);
}

Values& Tabulation::addRow(Values v, const Money* amounts, std::size_t amountCount, const KeyRef* keys,
                           std::size_t keyCount, bool startsGroup)
{
    const int levels = int(levels_.size());
    if (int(keyCount) != levels)
        throw std::invalid_argument("a row gives one group key per level");
    // The outermost level whose key changes starts new groups there and inside.
    int changed = startsGroup ? 0 : levels;
    for (int l = 0; l < levels && !startsGroup; ++l)
        if (open_.size() <= std::size_t(l) || groups_[std::size_t(open_[std::size_t(l)])].key != *keys[l].key) {
            changed = l;
            break;
        }
    if (changed < levels) {
        open_.resize(std::size_t(levels));
        for (int l = changed; l < levels; ++l) {
            Group g;
            g.key = *keys[l].key;
            g.header = *keys[l].header;
            g.level = l;
            g.first = int(rows_.size());
            g.totals.assign(std::size_t(amountNames_.size()), Money());
            const int index = int(groups_.size());
            // An inner group is listed as a child of the group open one level out, which may have
            // opened in this same loop.
            if (l > 0)
                groups_[std::size_t(open_[std::size_t(l - 1)])].children.push_back(index);
            groups_.push_back(std::move(g));
            open_[std::size_t(l)] = index;
        }
        // A balance restarts when a group at or inside its level opens. It does not restart on the
        // first row, where it already holds its opening.
        if (!rows_.empty())
            for (Balance& b : balances_)
                if (b.restartLevel >= changed)
                    b.current = b.opening;
    }

    // The row's amounts, one per name, kept in one block for all rows.
    const std::size_t count = std::size_t(amountNames_.size());
    const std::size_t first = amounts_.size();
    // resize value-initialises, so amounts a caller leaves out stay as default Money. Extra
    // amounts beyond the named ones are ignored.
    amounts_.resize(first + count);
    Money* row = amounts_.data() + first;
    for (std::size_t i = 0; i < count && i < amountCount; ++i)
        row[i] = amounts[i];

    for (std::size_t i = 0; i < count; ++i) {
        // Each amount is written into the row under its name and added to every open group at
        // every level and to the grand total.
        v.set(amountNames_[qsizetype(i)], row[i]);
        for (int l = 0; l < levels; ++l)
            groups_[std::size_t(open_[std::size_t(l)])].totals[i] += row[i];
        totals_[i] += row[i];
    }
    // Each row shows the balance after its own amounts. For example, an opening of 100 with plus
    // 30 and minus 10 shows 120.
    for (Balance& b : balances_) {
        if (b.plus >= 0)
            b.current += row[std::size_t(b.plus)];
        if (b.minus >= 0)
            b.current -= row[std::size_t(b.minus)];
        v.set(b.name, b.current);
    }
    if (rowMarks_) {
        // Row numbers count from 1 and match the anchor written into "marca".
        const int linha = int(rows_.size()) + 1;
        v.set(QStringLiteral("linha"), linha);
        v.set(QStringLiteral("marca"), rowMark(linha));
    }
    for (int l = 0; l < levels; ++l)
        ++groups_[std::size_t(open_[std::size_t(l)])].count;
    rows_.push_back(std::move(v));
    // Appends exactly one group index per level, in step with rows_.
    rowGroups_.insert(rowGroups_.end(), open_.begin(), open_.begin() + levels);
    return rows_.back();
}

void Tabulation::keepGroups(const QString& amount, Money minimo, Money maximo, bool largestFirst)
{
    // Keeps only the outer groups whose total of the named amount lies within minimo..maximo
    // inclusive, optionally largest first. Inner groups go with their outer group.
    const int a = amountIndex(amount);
    if (a < 0)
        throw std::invalid_argument("the groups are kept by one of the listing's amounts");
    std::vector<int> kept;
    std::vector<int> outer;
    for (int g = 0; g < int(groups_.size()); ++g) {
        if (groups_[std::size_t(g)].level != 0)
            continue;
        outer.push_back(g);
        const Money total = groups_[std::size_t(g)].totals[std::size_t(a)];
        if (total >= minimo && total <= maximo)
            kept.push_back(g);
    }
    if (largestFirst)
        std::stable_sort(kept.begin(), kept.end(), [this, a](int x, int y) {
            return groups_[std::size_t(x)].totals[std::size_t(a)] > groups_[std::size_t(y)].totals[std::size_t(a)];
        });
    // When no group is dropped or moved, the listing is left untouched.
    if (kept == outer)
        return;

    // The kept groups' rows added again in their new order.
    std::vector<Values> rows = std::move(rows_);
    const std::vector<Money> amounts = std::move(amounts_);
    const std::vector<int> rowGroups = std::move(rowGroups_);
    const std::size_t count = std::size_t(amountNames_.size());
    const std::size_t levels = levels_.size();
    const std::vector<Group> groups = std::move(groups_);
    rows_.clear();
    amounts_.clear();
    rowGroups_.clear();
    groups_.clear();
    open_.clear();
    totals_.assign(std::size_t(amountNames_.size()), Money());
    for (Balance& b : balances_)
        b.current = b.opening;
    for (const int g : kept) {
        const Group& group = groups[std::size_t(g)];
        for (int r = group.first; r < group.first + group.count; ++r) {
            std::vector<GroupKey> keys;
            for (std::size_t l = 0; l < levels; ++l) {
                // The row's old group at each level supplies the key and header that rebuild it.
                const Group& at = groups[std::size_t(rowGroups[std::size_t(r) * levels + l])];
                keys.push_back({at.key, at.header});
            }
            const auto from = amounts.begin() + std::ptrdiff_t(std::size_t(r) * count);
            // Forcing a new group at each kept group's first row keeps two outer groups apart when
            // sorting has made them adjacent and they share a key.
            addRow(std::move(rows[std::size_t(r)]), std::vector<Money>(from, from + std::ptrdiff_t(count)), keys,
                   r == group.first);
        }
    }
}

Money Tabulation::total(const QString& amountName) const
{
    const int i = amountIndex(amountName);
    // An unknown name gives default Money.
    return i < 0 ? Money() : totals_[std::size_t(i)];
}

Money Tabulation::balance(const QString& name) const
{
    // The first balance with that name wins. With none, default Money is returned.
    for (const Balance& b : balances_)
        if (b.name == name)
            return b.current;
    return Money();
}

Values Tabulation::groupValues(const Group& g, bool firstOfListing) const
{
    // The header's values come first, and the group's own fields are set over them.
    Values gv = g.header;
    gv.set(QStringLiteral("chave"), g.key);
    gv.set(QStringLiteral("nivel"), g.level);
    // Innermost groups list their rows under "linhas", and outer groups list their children under
    // "grupos".
    if (g.children.empty()) {
        gv.setList(QStringLiteral("linhas"),
                   std::vector<Values>(rows_.begin() + g.first, rows_.begin() + g.first + g.count));
    } else {
        auto& inner = gv.list(QStringLiteral("grupos"));
        for (int child : g.children)
            inner.push_back(groupValues(groups_[std::size_t(child)], firstOfListing && child == g.children.front()));
    }
    for (qsizetype i = 0; i < amountNames_.size(); ++i)
        gv.set(QStringLiteral("total_") + amountNames_[i], g.totals[std::size_t(i)]);
    gv.set(QStringLiteral("contagem"), g.count);
    // The first group of the listing never asks for a page break, so the listing does not begin
    // with a blank page.
    gv.set(QStringLiteral("quebraPagina"), levels_[std::size_t(g.level)].pageBreak && !firstOfListing);
    return gv;
}

void Tabulation::writeTo(Values& target) const
{
    // Both the flat rows and the outer groups are written, so a template can show either.
    target.setList(QStringLiteral("linhas"), rows_);
    auto& groups = target.list(QStringLiteral("grupos"));
    groups.clear();
    bool first = true;
    for (const Group& g : groups_) {
        if (g.level != 0)
            continue;
        groups.push_back(groupValues(g, first));
        first = false;
    }
    for (qsizetype i = 0; i < amountNames_.size(); ++i)
        target.set(QStringLiteral("total_") + amountNames_[i], totals_[std::size_t(i)]);
    // "contagem" here counts all rows, whereas each group's "contagem" counts only its own rows.
    target.set(QStringLiteral("contagem"), int(rows_.size()));
    target.set(QStringLiteral("temLinhas"), !rows_.empty());
}

PageTotalSource Tabulation::pageTotals(const QStringList& names) const
{
    PageTotalSource source;
    source.names = names;
    std::vector<int> idx;
    for (const QString& n : names)
        idx.push_back(amountIndex(n));
    const std::size_t count = std::size_t(amountNames_.size());
    // Rows keep their listing order, matching the row indices that pageTotalValues maps to pages.
    // An unknown name gives a column of default Money.
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        std::vector<Money> picked;
        for (int i : idx)
            picked.push_back(i >= 0 ? amounts_[r * count + std::size_t(i)] : Money());
        source.rows.push_back(std::move(picked));
    }
    return source;
}

} // namespace lumiro::report
