#include "Texts.h"

#include <QFile>
#include <QHash>
#include <QTextStream>

// The table may be asked for before the static initialisers of the resources
// have run (a text held in a static object): register them first.
static void registerTextResources()
{
    Q_INIT_RESOURCE(texts);
}

namespace lumiro {

struct TextTable::Data {
    QHash<int, QString> texts;
};

namespace {

// One text per line: the id, a tab, the text; "\n" stands for a line break,
// "\t" for a tab and "\\" for a backslash.
QString unescape(QStringView s)
{
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('\\') && i + 1 < s.size()) {
            const QChar n = s[++i];
            if (n == QLatin1Char('n'))
                out += QLatin1Char('\n');
            else if (n == QLatin1Char('r'))
                out += QLatin1Char('\r');
            else if (n == QLatin1Char('t'))
                out += QLatin1Char('\t');
            else
                out += n;
        } else {
            out += s[i];
        }
    }
    return out;
}

} // namespace

TextTable::TextTable()
{
    auto* data = new Data;
    registerTextResources();
    QFile file(QStringLiteral(":/texts/texts.tsv"));
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&file);
        in.setEncoding(QStringConverter::Utf8);
        QString line;
        while (in.readLineInto(&line)) {
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const qsizetype tab = line.indexOf(QLatin1Char('\t'));
            if (tab <= 0)
                continue;
            bool ok = false;
            const int id = line.left(tab).toInt(&ok);
            if (ok)
                data->texts.insert(id, unescape(QStringView(line).mid(tab + 1)));
        }
    }
    data_ = data;
}

const TextTable& TextTable::instance()
{
    static const TextTable table;
    return table;
}

bool TextTable::contains(int fullId) const
{
    return data_->texts.contains(fullId);
}

QString TextTable::get(int fullId) const
{
    const auto it = data_->texts.constFind(fullId);
    if (it == data_->texts.constEnd())
        return QStringLiteral("[%1]").arg(fullId);
    return *it;
}

QString texto(int id, int languageOffset)
{
    return TextTable::instance().get(id + languageOffset);
}

} // namespace lumiro
