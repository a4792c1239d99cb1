/*
 * Compiles a report template's text once and fills it in on each render. Loading splits the text
 * into header, body and footer at the lumiro marks, checks each piece's mustache syntax and the
 * text ids it names, and collects the sub-templates it includes along with the style sheet and any
 * form field layout. All of this goes into a shared, read-only Compiled block. render turns the
 * report's Values into mustache data and fills the body once. It also fills a form's field boxes
 * without escaping. It keeps the header and footer text next to the data, so that ReportDocument
 * can fill them page by page with that page's values pushed on top. Every failure comes out as a
 * ReportError.
 */
#include "ReportTemplate.h"

#include "core/Texts.h"
#include "core/report/CatalogoRelatorios.h"
#include "core/report/ReportError.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <kainjow/mustache.hpp>

#include <map>
#include <optional>
#include <string>

namespace lumiro::report {

namespace mustache = kainjow::mustache;
using Data = mustache::data;

namespace {

namespace FILE_LOCAL {
std::string utf8(const QString& s)
{
    // QString::toStdString yields UTF-8, which is the encoding all template text and values are
    // passed to the mustache library in here.
    return s.toStdString();
}
} // namespace FILE_LOCAL

// Escapes a value for HTML and keeps its line breaks.
std::string escapeHtml(const std::string& s)
{
    // HTML escaping runs before the line breaks are replaced, so the inserted "<br/>" tags are not
    // escaped themselves.
    std::string out = mustache::html_escape<std::string>(s);
    std::string result;
    result.reserve(out.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i] == '\r') {
            // A "\r\n" pair is one break, and a lone "\r" or "\n" is also one, so "a\r\nb" becomes
            // "a<br/>b" and not two breaks.
            if (i + 1 < out.size() && out[i + 1] == '\n')
                ++i;
            result += "<br/>";
        } else if (out[i] == '\n') {
            result += "<br/>";
        } else {
            result += out[i];
        }
    }
    return result;
}

// The id of a "t:12345" name, nullopt for any other name.
std::optional<int> textIdOf(const std::string& name)
{
    // At least one character must follow "t:", so a bare "t:" is not a text id.
    if (name.size() < 3 || name[0] != 't' || name[1] != ':')
        return std::nullopt;
    int id = 0;
    for (std::size_t i = 2; i < name.size(); ++i) {
        // The check runs before each multiplication, so the id stays far from int overflow. For
        // "t:1234567", id is 123456 before the last digit, which is above 100000, so nullopt is
        // returned.
        if (name[i] < '0' || name[i] > '9' || id > 100000)
            return std::nullopt;
        id = id * 10 + (name[i] - '0');
    }
    return id;
}

// Converts recursively. Texts become strings, flags become booleans, and each named list becomes a
// mustache list whose items are converted the same way, so nested lists keep their depth.
Data toData(const Values& values)
{
    Data d(Data::type::object);
    for (const QString& name : values.textNames())
        d.set(FILE_LOCAL::utf8(name), Data(FILE_LOCAL::utf8(values.text(name))));
    for (const QString& name : values.flagNames())
        d.set(FILE_LOCAL::utf8(name), Data(values.flag(name)));
    for (const QString& name : values.listNames()) {
        Data list(Data::type::list);
        for (const Values& item : *values.findList(name))
            list.push_back(toData(item));
        d.set(FILE_LOCAL::utf8(name), list);
    }
    return d;
}

// What split finds in a template's text: the three pieces, the page orientation and the name of a
// form's field layout (empty when there is none).
struct Sections {
    QString header;
    QString body;
    QString footer;
    Orientation orientation = Orientation::Portrait;
    QString fields; // the field layout of a form
};

// Text is appended to whichever piece the latest mark selected. It starts at the body, so text
// before any mark is body text. A page mark selects no piece, so text after it continues the
// current one, and a repeated header mark appends to the header again.
Sections split(const QString& text)
{
    // Group 1 is the kind and group 2 is the rest of the comment up to "-->". The \b keeps names
    // such as "lumiro:headers" from matching.
    static const QRegularExpression mark(QStringLiteral("<!--\\s*lumiro:(page|header|body|footer)\\b([^>]*?)-->"));
    Sections s;
    QString* current = &s.body;
    qsizetype from = 0;
    auto it = mark.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        *current += text.mid(from, m.capturedStart() - from);
        from = m.capturedEnd();
        const QString kind = m.captured(1);
        if (kind == QLatin1String("page")) {
            // "landscape" may appear anywhere in the mark's attributes, as in
            // "orientation=landscape".
            if (m.captured(2).contains(QLatin1String("landscape")))
                s.orientation = Orientation::Landscape;
            // The layout name runs up to the next whitespace, so "fields=C_rCheque" gives
            // "C_rCheque".
            static const QRegularExpression fields(QStringLiteral("\\bfields=(\\S+)"));
            const QRegularExpressionMatch f = fields.match(m.captured(2));
            if (f.hasMatch())
                s.fields = f.captured(1);
        } else if (kind == QLatin1String("header")) {
            current = &s.header;
        } else if (kind == QLatin1String("footer")) {
            current = &s.footer;
        } else {
            current = &s.body;
        }
    }
    *current += text.mid(from);
    // Only header and footer are trimmed, so a whitespace-only header or footer becomes empty, and
    // hasHeader/hasFooter then report none.
    s.header = s.header.trimmed();
    s.footer = s.footer.trimmed();
    return s;
}

// Gives the names of "{{> name}}" inclusions, each once, in order of first appearance. A name ends
// at whitespace or at '}'.
QStringList partialNames(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("\\{\\{\\s*>\\s*([^}\\s]+)\\s*\\}\\}"));
    QStringList names;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const QString n = it.next().captured(1);
        if (!names.contains(n))
            names << n;
    }
    return names;
}

// Parses a piece of template to find its faults before anything is filled
// in: its syntax, and the texts it names, which the text table must hold.
void checkSyntax(const QString& text, const QString& what)
{
    // Parsing alone finds syntax faults. Nothing is rendered here.
    mustache::mustache tmpl(FILE_LOCAL::utf8(text));
    if (!tmpl.is_valid())
        throw ReportError(QStringLiteral("O modelo \"%1\" tem um erro: %2").arg(what, QString::fromStdString(tmpl.error_message())));
    // Each text must exist both at its id and at id + kSpanishOffset, so the template can be
    // filled in either language.
    for (const int id : templateTextIds(text))
        if (!TextTable::instance().contains(id) || !TextTable::instance().contains(id + kSpanishOffset))
            throw ReportError(QStringLiteral("O modelo \"%1\" refere o texto %2, que não existe.").arg(what).arg(id));
}

// A custom "_estiloP.css" in the custom folder takes precedence over the program's standard
// "_estilo.css".
QString loadStyle(const QString& customFolder)
{
    const QString custom = QDir(customFolder).filePath(QStringLiteral("_estiloP.css"));
    // The isEmpty test matters because QDir on an empty path is the current directory, and a stray
    // file there would otherwise be picked up.
    if (!customFolder.isEmpty() && QFile::exists(custom))
        return readTemplateFile(custom, QStringLiteral("_estiloP.css"));
    return readTemplateFile(CatalogoRelatorios::standardFolder() + QStringLiteral("/_estilo.css"), QStringLiteral("_estilo.css"));
}

} // namespace

// Only "{{t:digits}}" tags with optional inner spaces are matched, and each id is listed once in
// order of first appearance.
QList<int> templateTextIds(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("\\{\\{\\s*t:(\\d+)\\s*\\}\\}"));
    QList<int> ids;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const int id = it.next().captured(1).toInt();
        if (!ids.contains(id))
            ids << id;
    }
    return ids;
}

// Reads the whole file as UTF-8. When it cannot be opened, the ReportError gives the name, the
// path and Qt's reason.
QString readTemplateFile(const QString& path, const QString& name)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("Não foi possível ler o modelo \"%1\" (%2): %3").arg(name, path, file.errorString()));
    return QString::fromUtf8(file.readAll());
}

// Everything derived from the template's text at load time. It is held through a shared pointer to
// const, so copies of a ReportTemplate share it and render never changes it.
struct ReportTemplate::Compiled {
    Sections sections;
    std::optional<FieldLayout> fields;
    QString style;
    // Ordered so that a sub-template comes after every sub-template it includes, because
    // collectPartials appends only after recursing.
    std::vector<std::pair<QString, QString>> partials; // name, text
};

// What the page header and footer need to be filled in later. It owns the data that each
// TemplateContext built in renderPart points into.
struct ReportDocument::Parts {
    int languageOffset = 0;
    std::string header;
    std::string footer;
    Data root;
    Data partials{Data::type::object}; // the sub-templates, by name
};

namespace {

// Values are looked up in the report's values; "{{> name}}" only among the
// sub-templates read from template files, so that a value that happens to
// bear a sub-template's name is never taken for template text.
// "{{t:12345}}" is text 12345 of the text table in the report's language,
// whatever the values hold.
class TemplateContext : public mustache::basic_context<std::string> {
public:
    // The context holds raw pointers to root and partials, which must outlive it. render and
    // renderPart both keep them in a Parts or on the stack.
    TemplateContext(const Data* root, const Data* partials, int languageOffset)
        : values_(root), partials_(partials), languageOffset_(languageOffset)
    {
    }
    // Sections such as {{#list}} push each item over the root, so names inside resolve first among
    // the item's values.
    void push(const Data* data) override { values_.push(data); }
    void pop() override { values_.pop(); }
    const Data* get(const std::string& name) const override
    {
        // Text ids are resolved before any value, so a value named "t:5" can never stand in for
        // text 5.
        if (const std::optional<int> id = textIdOf(name)) {
            // Each id is fetched once per context. std::map keeps element addresses stable, so the
            // pointer handed back stays valid for the context's life; the map is mutable because
            // get is const.
            auto it = texts_.find(*id);
            if (it == texts_.end())
                it = texts_.emplace(*id, Data(FILE_LOCAL::utf8(texto(*id, languageOffset_)))).first;
            return &it->second;
        }
        return values_.get(name);
    }
    // Only the collected sub-templates are searched, never the values.
    const Data* get_partial(const std::string& name) const override { return partials_->get(name); }

private:
    mustache::context<std::string> values_;
    const Data* partials_;
    int languageOffset_;
    mutable std::map<int, Data> texts_;
};

} // namespace

namespace {

// Loads every sub-template that `text` includes, and those they include;
// an inclusion that comes back to itself is refused (it would never end).
void collectPartials(const QString& owner, const QString& text, const QString& customFolder,
                     std::vector<std::pair<QString, QString>>& out, QStringList& path)
{
    // path holds the chain of includers, starting at the top template. If A includes B and B
    // includes A, path is [A, B] when A is seen again, and the error is thrown.
    for (const QString& name : partialNames(text)) {
        if (path.contains(name))
            throw ReportError(QStringLiteral("O modelo \"%1\" inclui-se a si próprio através de \"%2\".").arg(owner, name));
        // A sub-template already loaded through another branch is not read again. The cycle test
        // above still runs first for it.
        const bool known = std::any_of(out.begin(), out.end(), [&](const auto& p) { return p.first == name; });
        if (known)
            continue;
        // Each sub-template is located by name in the custom folder or the program's templates,
        // read, and syntax-checked before its own inclusions are followed.
        const TemplateSource source = CatalogoRelatorios::locateNamed(name, customFolder);
        const QString partText = readTemplateFile(source.path, name);
        checkSyntax(partText, name);
        path << name;
        collectPartials(owner, partText, customFolder, out, path);
        path.removeLast();
        out.emplace_back(name, partText);
    }
}

} // namespace

// Locates the numbered report's file, compiles it with fromText, then records where it came from
// and the catalogue's customised and generic flags.
ReportTemplate ReportTemplate::load(int number, const QString& customFolder)
{
    const TemplateSource source = CatalogoRelatorios::caminhoRelatorio(number, customFolder);
    ReportTemplate t = fromText(source.name, readTemplateFile(source.path, source.name), customFolder);
    t.path_ = source.path;
    t.customised_ = source.customised;
    t.generic_ = source.generic;
    return t;
}

// All checks happen here, so a damaged template is refused when loaded rather than when printed.
ReportTemplate ReportTemplate::fromText(const QString& name, const QString& text, const QString& customFolder)
{
    auto compiled = std::make_shared<Compiled>();
    compiled->sections = split(text);
    checkSyntax(compiled->sections.header, name);
    checkSyntax(compiled->sections.body, name);
    checkSyntax(compiled->sections.footer, name);
    // The path starts with the template's own name, so a sub-template that includes the top
    // template is refused as a cycle.
    QStringList path{name};
    // The three pieces are joined only to search for inclusions once. Each piece is still rendered
    // separately.
    collectPartials(name, compiled->sections.header + compiled->sections.body + compiled->sections.footer,
                    customFolder, compiled->partials, path);
    // The style sheet is read once at load time, not on each render.
    compiled->style = loadStyle(customFolder);
    if (!compiled->sections.fields.isEmpty()) {
        // A layout is loaded only when the page mark named one. Each box's text is syntax-checked,
        // and errors name the layout file.
        compiled->fields = FieldLayout::load(compiled->sections.fields, customFolder);
        for (const FieldBox& box : compiled->fields->fields)
            checkSyntax(box.text, compiled->sections.fields + FieldLayout::extension());
    }

    ReportTemplate t;
    t.name_ = name;
    t.orientation_ = compiled->sections.orientation;
    t.compiled_ = std::move(compiled);
    return t;
}

// Everything is built into locals and a new Parts, and the ReportDocument is made only after the
// body has rendered. A throw therefore leaves nothing behind, and the shared Compiled block is
// never modified.
ReportDocument ReportTemplate::render(const Values& values, const PageTotalSource& pageTotals, int languageOffset) const
{
    auto parts = std::make_shared<ReportDocument::Parts>();
    parts->root = toData(values);
    for (const auto& [partName, partText] : compiled_->partials) {
        const std::string body = FILE_LOCAL::utf8(partText);
        // Each sub-template is wrapped in a partial whose lambda holds its own copy of the text.
        // This keeps the partials valid after render returns, while header and footer are filled
        // later.
        parts->partials.set(FILE_LOCAL::utf8(partName), Data(mustache::partial([body]() { return body; })));
    }

    mustache::mustache body(FILE_LOCAL::utf8(compiled_->sections.body));
    body.set_custom_escape(escapeHtml);
    TemplateContext ctx(&parts->root, &parts->partials, languageOffset);
    // Render-time faults only show in is_valid after render, so the check must follow the call.
    const std::string html = body.render(ctx);
    if (!body.is_valid())
        throw ReportError(QStringLiteral("O modelo \"%1\" falhou ao ser preenchido: %2")
                              .arg(name_, QString::fromStdString(body.error_message())));

    ReportDocument doc;
    doc.name_ = name_;
    doc.orientation_ = orientation_;
    doc.body_ = QString::fromStdString(html);
    doc.style_ = compiled_->style;
    doc.pageTotals_ = pageTotals;
    // The language is stored so that header and footer texts use the same language as the body.
    parts->languageOffset = languageOffset;
    parts->header = FILE_LOCAL::utf8(compiled_->sections.header);
    parts->footer = FILE_LOCAL::utf8(compiled_->sections.footer);
    if (compiled_->fields) {
        // A form's fields are plain text, drawn as they are.
        auto fields = std::make_shared<FieldLayout>(*compiled_->fields);
        for (FieldBox& box : fields->fields) {
            if (box.text.isEmpty())
                continue;
            mustache::mustache text(FILE_LOCAL::utf8(box.text));
            // An identity escape leaves "&" as "&" rather than "&amp;".
            text.set_custom_escape([](const std::string& s) { return s; });
            // The same context as the body is used, so texts already fetched for the body come
            // from its cache.
            const std::string filled = text.render(ctx);
            if (!text.is_valid())
                throw ReportError(QStringLiteral("O modelo \"%1\" falhou ao ser preenchido: %2")
                                      .arg(fields->name, QString::fromStdString(text.error_message())));
            box.text = QString::fromStdString(filled);
        }
        doc.fields_ = std::move(fields);
    }
    doc.parts_ = std::move(parts);
    // The page pieces are filled in once now, so that a fault in them shows
    // before any page is drawn.
    Values probe;
    // Any value works for the probe. The filled HTML is thrown away, and only a ReportError
    // matters.
    probe.set(QStringLiteral("pagina"), 1).set(QStringLiteral("paginas"), 1);
    doc.headerHtml(probe);
    doc.footerHtml(probe);
    return doc;
}

namespace {

// The template is parsed again on every call. An empty piece returns an empty string without
// parsing.
QString renderPart(const std::string& text, const Data& root, const Data& partials, int languageOffset,
                   const Values& pageValues, const QString& name)
{
    if (text.empty())
        return QString();
    const Data page = toData(pageValues);
    TemplateContext ctx(&root, &partials, languageOffset);
    // The page's values are pushed over the report's, so a page value such as "pagina" is found
    // before a report value of the same name.
    ctx.push(&page);
    mustache::mustache tmpl(text);
    tmpl.set_custom_escape(escapeHtml);
    const std::string out = tmpl.render(ctx);
    if (!tmpl.is_valid())
        throw ReportError(QStringLiteral("O modelo \"%1\" falhou ao ser preenchido: %2")
                              .arg(name, QString::fromStdString(tmpl.error_message())));
    return QString::fromStdString(out);
}

} // namespace

bool ReportDocument::hasHeader() const
{
    // This is false for a header that was whitespace only, since split trimmed it, and for a
    // document render never filled.
    return parts_ && !parts_->header.empty();
}

bool ReportDocument::hasFooter() const
{
    return parts_ && !parts_->footer.empty();
}

QString ReportDocument::headerHtml(const Values& pageValues) const
{
    // Without Parts there is nothing to fill, and an empty string is returned.
    return parts_ ? renderPart(parts_->header, parts_->root, parts_->partials, parts_->languageOffset, pageValues, name_) : QString();
}

QString ReportDocument::footerHtml(const Values& pageValues) const
{
    return parts_ ? renderPart(parts_->footer, parts_->root, parts_->partials, parts_->languageOffset, pageValues, name_) : QString();
}

} // namespace lumiro::report
