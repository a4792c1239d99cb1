#include "ChequeLine.h"

namespace lumiro::receivables {

namespace {

// Positions counted from 1, as on the cheque.
QChar at(const QString& text, int position)
{
    return text.at(position - 1);
}

QString span(const QString& text, int first, int last)
{
    return text.mid(first - 1, last - first + 1);
}

bool digits(const QString& text)
{
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return !text.isEmpty();
}

} // namespace

std::optional<ChequeLine> parseChequeLine(const QString& text)
{
    if (text.size() < 38)
        return std::nullopt;
    if (at(text, 9) != QLatin1Char('<') || at(text, 22) != QLatin1Char('+') || at(text, 34) != QLatin1Char('>')
        || at(text, 38) != QLatin1Char('+'))
        return std::nullopt;
    ChequeLine out{span(text, 1, 4), span(text, 11, 21), span(text, 24, 33)};
    if (!digits(out.banco) || !digits(out.conta))
        return std::nullopt;
    return out;
}

bool chequeLineUnread(const QString& text)
{
    return text.contains(QLatin1Char('?'));
}

QString siglaBanco(db::Database& db, const QString& codigo)
{
    const std::optional<db::Row> r =
        db.queryOne(QStringLiteral("SELECT Sigla FROM TBancos WHERE Codigo = ?"), {codigo.trimmed()});
    return r ? r->text(u"Sigla").trimmed() : QString();
}

} // namespace lumiro::receivables
