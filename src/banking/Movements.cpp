/*
 * Builds the movements window's query from a selection, and the figures shown beside it. listing
 * checks the account and the heading, turns the period, the heading, the filter and the
 * manual-only flag into conditions, and adds them to the grid's query built by list(). It also
 * keeps those same conditions as one text with their values, in placeholder order. figures reuses
 * that text inside a single aggregate query over the account, so it must be given the listing of
 * the same selection. filterOf reads the typed filter value by its field, and a value it cannot
 * read adds no condition.
 */
#include "Movements.h"
#include "banking/Accounts.h"

#include "banking/Choices.h"
#include "banking/Ledger.h"
#include "core/Dates.h"
#include "core/TextIds.h"
#include "core/Texts.h"

namespace lumiro::banking {

namespace {

// Upper bound of the period when "até" is empty, so the date condition always takes two values.
const QDate kLastDay(2999, 12, 31);

// The filter's value as its field reads it; nullopt when it cannot be read
// (the filter then filters nothing).
struct Filter {
    QString column;
    db::Value value;
    QString digits; // "Parte" of an amount
};

// Turns the typed value into a column and the value to compare with. For example, field Valor with
// "12.5" gives column Valor, 12,5 rounded to cents, and digits "12,5" for a "Parte" search. No
// field, or a blank or unreadable value, gives nullopt.
std::optional<Filter> filterOf(const MovementsSelection& s)
{
    const QString typed = s.valor.trimmed();
    if (!s.campo || typed.isEmpty())
        return std::nullopt;
    switch (*s.campo) {
    case MovementFilterField::DataMovimento:
    case MovementFilterField::DataValor: {
        const std::optional<QDate> day = dates::parse(typed);
        if (!day || !day->isValid())
            return std::nullopt;
        return Filter{*s.campo == MovementFilterField::DataMovimento ? QStringLiteral("DataMov") : QStringLiteral("DataValor"),
                      *day, {}};
    }
    case MovementFilterField::Valor: {
        QString text = typed;
        text.replace(QLatin1Char('.'), QLatin1Char(','));
        const std::optional<Money> amount = Money::parse(text);
        if (!amount)
            return std::nullopt;
        return Filter{QStringLiteral("Valor"), amount->roundHalfAway(2), text};
    }
    case MovementFilterField::Descricao: {
        QString text = s.valor;
        // The search text is kept untrimmed, and apostrophes become "´" so the search matches
        // descriptions as they were typed.
        text.replace(QLatin1Char('\''), QStringLiteral("\u00B4"));
        return Filter{QStringLiteral("Descricao"), text, {}};
    }
    }
    return std::nullopt;
}

} // namespace

QStringList Movements::fieldCaptions(int languageOffset)
{
    return {texto(txt::DataMovimento, languageOffset), texto(txt::Descricao_10696, languageOffset),
            texto(txt::Valor, languageOffset), texto(txt::DataValor, languageOffset)};
}

std::optional<MovementFilterField> Movements::fieldAt(int index)
{
    // Indices follow the enum and the captions' order: 2 gives Valor, while -1 or 4 give none.
    if (index < 0 || index > int(MovementFilterField::DataValor))
        return std::nullopt;
    return MovementFilterField(index);
}

const lists::Columns& Movements::list()
{
    using lists::Cell;
    static const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    // Built once and shared by every caller. The key column nid comes first, and Aplicacao is
    // selected twice: hidden as Origem and shown as Aut.
    static const lists::Columns t{
        .from = QStringLiteral("contas.TMovimentos"),
        .key = {QStringLiteral("nid")},
        .columns = {{.select = QStringLiteral("nid"), .cell = Cell::Integer},
                    {.caption = txt::Data, .width = 75, .alignment = left, .select = QStringLiteral("DataMov"),
                     .cell = Cell::Date, .order = {QStringLiteral("DataMov")}, .descending = true,
                     .fits = QStringLiteral("00-00-0000")},
                    {.caption = txt::DataValor, .width = 75, .alignment = left, .select = QStringLiteral("DataValor"),
                     .cell = Cell::Date, .order = {QStringLiteral("DataValor")}, .descending = true,
                     .fits = QStringLiteral("00-00-0000")},
                    {.select = QStringLiteral("Aplicacao")},
                    {.caption = txt::Descricao_10696, .width = 330, .select = QStringLiteral("Descricao"),
                     .order = {QStringLiteral("Descricao")}},
                    {.caption = txt::Valor, .width = 110, .alignment = Qt::AlignRight | Qt::AlignVCenter,
                     .select = QStringLiteral("COALESCE(Valor, 0)"), .cell = Cell::Amount,
                     .order = {QStringLiteral("Valor")}, .fits = QStringLiteral("-1234567,89")},
                    {.caption = txt::Aut, .width = 35, .alignment = Qt::AlignCenter, .select = QStringLiteral("Aplicacao"),
                     .text = [](const db::Value& v) {
                         // A manual origin, in any case or padding, shows blank; every other
                         // origin shows "X".
                         return v.toText().trimmed().toUpper() == origem::Manual ? QString() : QStringLiteral("X");
                     }}},
        .sortColumn = Data,
    };
    return t;
}

MovementsListing Movements::listing(db::Database& db, const MovementsSelection& s)
{
    MovementsListing result;
    // No account chosen gives an empty result with no query and no refusal, so figures then
    // returns zeros.
    if (s.conta == 0)
        return result;
    if (!Accounts::exists(db, s.conta)) {
        result.refusal = txt::ContaInexistente;
        return result;
    }
    // The conditions on the account's movements, each with its values.
    std::vector<std::pair<QString, db::Params>> conditions;
    conditions.push_back({QStringLiteral("DataMov >= ? AND DataMov <= ?"),
                          {s.desde.isValid() ? s.desde : firstDay(), s.ate.isValid() ? s.ate : kLastDay}});
    if (!s.rubrica.trimmed().isEmpty()) {
        // An unknown heading name refuses the whole listing rather than being ignored.
        const std::optional<std::int64_t> rubrica = Choices::rubricaDeNome(db, s.rubrica);
        if (!rubrica) {
            result.refusal = txt::RubricaInexistente;
            return result;
        }
        conditions.push_back({QStringLiteral("nidRubrica = ?"), {*rubrica}});
    }
    if (const std::optional<Filter> filter = filterOf(s)) {
        // The window offers no "Começa": taken as "Parte".
        const lists::Condition condicao =
            s.condicao == lists::Condition::Comeca ? lists::Condition::Parte : s.condicao;
        // Any condition other than "Parte" compares the column directly. "Parte" searches inside
        // the text for a description and inside the typed digits for an amount, and falls back to
        // equality for dates, so "Parte" of a date is that day.
        if (condicao != lists::Condition::Parte)
            conditions.push_back(
                {filter->column + QLatin1Char(' ') + lists::operatorText(condicao) + QStringLiteral(" ?"), {filter->value}});
        else if (*s.campo == MovementFilterField::Descricao)
            conditions.push_back({db.dialect().like(filter->column), {lists::containsPattern(filter->value.toText())}});
        else if (*s.campo == MovementFilterField::Valor)
            // Its digits as typed, in the amount as the user would type it.
            conditions.push_back({db.dialect().like(lists::typedAmount(QStringLiteral("Valor"))),
                                  {lists::containsPattern(filter->digits)}});
        else
            conditions.push_back({filter->column + QStringLiteral(" = ?"), {filter->value}});
    }
    if (s.apenasManuais)
        conditions.push_back({QStringLiteral("Aplicacao = ?"), {origem::Manual}});

    // The account condition goes on the query only; listed leaves it out because figures puts
    // nidConta in its own WHERE.
    lists::ListQuery q = list().query();
    q.where(QStringLiteral("nidConta = ?"), {s.conta});
    QStringList listed;
    // Condition text and values are appended in the same loop, so listedValues matches the
    // placeholders of listed from left to right.
    for (const auto& [condition, values] : conditions) {
        q.where(condition, values);
        listed << QLatin1Char('(') + condition + QLatin1Char(')');
        result.listedValues.insert(result.listedValues.end(), values.begin(), values.end());
    }
    result.query = q;
    result.conta = s.conta;
    result.listed = listed.join(QStringLiteral(" AND "));
    return result;
}

MovementFigures Movements::figures(db::Database& db, const MovementsSelection& s, const MovementsListing& listing,
                                   const QDate& today)
{
    MovementFigures f;
    if (!listing.query)
        return f;
    const QDate dia = s.ate.isValid() ? s.ate : today;
    // Conditional sums in one pass over the account: the rows listed (their
    // total, or none when no row is listed: each listed row adds a value),
    // every movement, the reconciled ones, those up to the day.
    db::Params values = listing.listedValues;
    // Values follow the placeholders in text order: those of listed, then the day for the balance
    // condition, then the account.
    values.push_back(dia);
    values.push_back(listing.conta);
    const std::optional<db::Row> sums = db.queryOne(
        QStringLiteral("SELECT SUM(CASE WHEN %1 THEN COALESCE(Valor, 0) END), SUM(Valor), "
                       "SUM(CASE WHEN DataValor IS NOT NULL THEN Valor END), SUM(CASE WHEN %2 THEN Valor END) "
                       "FROM contas.TMovimentos WHERE nidConta = ?")
            .arg(listing.listed, Ledger::saldoContaDataCondition()),
        values);
    // The first SUM is null when no row is listed, for example when a filter matches nothing, and
    // then every figure stays 0.
    if (!sums || sums->at(0).isNull())
        return f;
    f.total = sums->at(0).toMoney();
    f.contabilistico = sums->at(1).toMoney();
    f.conferido = sums->at(2).toMoney();
    f.saldoEmDia = dia;
    f.saldoEm = sums->at(3).toMoney();
    return f;
}

QDate Movements::firstDay()
{
    return {1900, 1, 1};
}

QString Movements::amountText(Money m)
{
    // Rounded half away from zero to cents before formatting, so 0,505 shows "0,51".
    return m.roundHalfAway(2).format(2, false);
}

QString Movements::saldoEmCaption(const QDate& day, int languageOffset)
{
    return texto(txt::SaldoEm, languageOffset) + QLatin1Char(' ') + dates::format(day);
}

bool Movements::openable(const QString& aplicacao)
{
    // Trimmed and upper-cased first, so " lm " opens like "LM".
    const QString a = aplicacao.trimmed().toUpper();
    return a == origem::Manual || a == origem::Documentos;
}

} // namespace lumiro::banking
