/*
 * Reads a form's field-layout text into a FieldLayout. parse splits the text into lines, skips
 * blank lines and "#" comments, and splits each line into a keyword and its key=value words. It
 * hands those words to a LineReader bound to the 1-based line number, which converts values,
 * records which keys were read, and throws ReportError naming the layout and line. The keyword
 * decides what a line fills: the paper size, the page font, or a field box. load finds the file
 * through the catalogue, the customised copy first, and parses it.
 */
#include "FieldLayout.h"

#include "core/report/CatalogoRelatorios.h"
#include "core/report/ReportError.h"
#include "core/report/ReportTemplate.h"

#include <QStringList>

#include <cmath>
#include <map>
#include <optional>

namespace lumiro::report {

namespace {

// The "key=value" words of a line; a value between double quotes may hold
// blanks, \" and \\. Nullopt when a word is not key=value or a quote is
// left open.
std::optional<std::map<QString, QString>> words(const QString& line, QString& keyword)
{
    // The keyword is appended to the caller's string, so it must come in empty; because parse
    // trims and skips empty lines, the keyword here is never empty.
    std::map<QString, QString> out;
    qsizetype i = 0;
    const qsizetype n = line.size();
    const auto skipBlanks = [&] {
        while (i < n && line[i].isSpace())
            ++i;
    };
    skipBlanks();
    while (i < n && !line[i].isSpace())
        keyword += line[i++];
    while (true) {
        skipBlanks();
        if (i >= n)
            return out;
        QString key;
        while (i < n && line[i] != QLatin1Char('=') && !line[i].isSpace())
            key += line[i++];
        // A key that ends at a blank or at the line's end without "=" refuses the whole line, so
        // "width 10" fails.
        if (key.isEmpty() || i >= n || line[i] != QLatin1Char('='))
            return std::nullopt;
        ++i;
        QString value;
        if (i < n && line[i] == QLatin1Char('"')) {
            ++i;
            bool closed = false;
            while (i < n) {
                const QChar c = line[i++];
                if (c == QLatin1Char('\\') && i < n) {
                    value += line[i++];
                } else if (c == QLatin1Char('"')) {
                    closed = true;
                    break;
                } else {
                    value += c;
                }
            }
            if (!closed)
                return std::nullopt;
        } else {
            // An unquoted value runs to the next blank, so "align=" gives an empty value rather
            // than an error.
            while (i < n && !line[i].isSpace())
                value += line[i++];
        }
        // A key given twice on one line refuses the line, for example "x=1 x=2".
        if (out.count(key))
            return std::nullopt;
        out[key] = value;
    }
}

class LineReader {
public:
    LineReader(const QString& name, int line, std::map<QString, QString> words)
        : name_(name), line_(line), words_(std::move(words))
    {
    }
    [[noreturn]] void fail(const QString& why) const
    {
        throw ReportError(QStringLiteral("A disposição \"%1\" tem um erro na linha %2: %3").arg(name_).arg(line_).arg(why));
    }
    // A distance or size: a number, not negative (positive when `positive`).
    double number(const QString& key, bool positive, std::optional<double> otherwise = std::nullopt)
    {
        const auto it = words_.find(key);
        if (it == words_.end()) {
            if (otherwise)
                return *otherwise;
            fail(QStringLiteral("falta %1").arg(key));
        }
        bool ok = false;
        const double v = it->second.toDouble(&ok);
        if (!ok || !std::isfinite(v) || v < 0 || (positive && v <= 0) || v > 10000)
            fail(QStringLiteral("%1 não é um número válido").arg(key));
        // A key counts as used only after its value passed, which is what finish checks.
        used_ << key;
        return v;
    }
    QString text(const QString& key, const QString& otherwise)
    {
        const auto it = words_.find(key);
        if (it == words_.end())
            return otherwise;
        used_ << key;
        return it->second;
    }
    // Every word was understood.
    void finish() const
    {
        // Any word the keyword's branch did not read fails here, for example text= on a more line.
        for (const auto& [key, value] : words_)
            if (!used_.contains(key))
                fail(QStringLiteral("%1 não é conhecido aqui").arg(key));
    }

private:
    QString name_;
    int line_;
    std::map<QString, QString> words_;
    QStringList used_;
};

} // namespace

FieldLayout FieldLayout::parse(const QString& name, const QString& text)
{
    FieldLayout layout;
    layout.name = name;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int l = 0; l < lines.size(); ++l) {
        const QString line = lines[l].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        QString keyword;
        std::optional<std::map<QString, QString>> w = words(line, keyword);
        // The reader is built even when the words did not split, with no words, so fail can still
        // name the line.
        LineReader r(name, l + 1, w ? std::move(*w) : std::map<QString, QString>{});
        if (!w)
            r.fail(QStringLiteral("escreva nome=valor, com o valor entre aspas quando tem espaços"));
        if (keyword == QLatin1String("paper")) {
            // A later paper line replaces an earlier one.
            layout.paperMm = QSizeF(r.number(QStringLiteral("width"), true), r.number(QStringLiteral("height"), true));
        } else if (keyword == QLatin1String("font")) {
            layout.fontFamily = r.text(QStringLiteral("family"), layout.fontFamily);
            // The current values are the defaults, so a second font line changes only what it
            // names.
            layout.fontSize = r.number(QStringLiteral("size"), true, layout.fontSize);
        } else if (keyword == QLatin1String("field") || keyword == QLatin1String("more")) {
            FieldBox box;
            box.more = keyword == QLatin1String("more");
            // A more box continues the box before it, so at least one field or more line must come
            // first.
            if (box.more && layout.fields.empty())
                r.fail(QStringLiteral("more continua um campo, que falta antes"));
            box.mm = QRectF(r.number(QStringLiteral("x"), false), r.number(QStringLiteral("y"), false),
                            r.number(QStringLiteral("width"), true), r.number(QStringLiteral("height"), true));
            // 0 stands for the page's font size; a size that is given must be positive.
            box.size = r.number(QStringLiteral("size"), true, 0.0);
            const QString align = r.text(QStringLiteral("align"), QStringLiteral("left"));
            if (align == QLatin1String("right"))
                box.align = FieldAlign::Right;
            else if (align == QLatin1String("centre"))
                box.align = FieldAlign::Centre;
            else if (align != QLatin1String("left"))
                r.fail(QStringLiteral("align é left, right ou centre"));
            // More boxes never read text, so a text word on them is left unused and fails in
            // finish.
            if (!box.more)
                box.text = r.text(QStringLiteral("text"), QString());
            layout.fields.push_back(box);
        } else {
            r.fail(QStringLiteral("\"%1\" não é paper, font, field nem more").arg(keyword));
        }
        r.finish();
    }
    // QSizeF() is invalid and so empty; a layout with no paper line stops here.
    if (layout.paperMm.isEmpty())
        throw ReportError(QStringLiteral("A disposição \"%1\" não tem o tamanho do papel (paper).").arg(name));
    return layout;
}

FieldLayout FieldLayout::load(const QString& name, const QString& customFolder)
{
    // Throws ReportError when neither a customised nor a standard ".campos" file exists.
    const TemplateSource source = CatalogoRelatorios::locateNamed(name, customFolder, extension());
    return parse(name, readTemplateFile(source.path, name + extension()));
}

} // namespace lumiro::report
