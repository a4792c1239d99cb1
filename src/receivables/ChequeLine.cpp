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

// The four marks in place: the reader has typed a whole line.
bool marked(const QString& text)
{
    return text.size() >= 38 && at(text, 9) == QLatin1Char('<') && at(text, 22) == QLatin1Char('+')
        && at(text, 34) == QLatin1Char('>') && at(text, 38) == QLatin1Char('+');
}

QString chequeNumber(const QString& text)
{
    return span(text, 24, 33);
}

} // namespace

std::optional<ChequeLine> parseChequeLine(const QString& text)
{
    if (!marked(text))
        return std::nullopt;
    ChequeLine out{span(text, 1, 4), span(text, 11, 21), chequeNumber(text)};
    if (!digits(out.banco) || !digits(out.conta) || !digits(out.cheque))
        return std::nullopt;
    return out;
}

bool chequeLineUnread(const QString& text)
{
    // The cheque number goes on into the receipt and the movement's
    // description: anything but digits there is a misread.
    return text.contains(QLatin1Char('?')) || (marked(text) && !digits(chequeNumber(text)));
}

QString siglaBanco(db::Database& db, const QString& codigo)
{
    const std::optional<db::Row> r =
        db.queryOne(QStringLiteral("SELECT Sigla FROM TBancos WHERE Codigo = ?"), {codigo.trimmed()});
    return r ? r->text(u"Sigla").trimmed() : QString();
}

} // namespace lumiro::receivables
