#include "TextProcedures.h"

#include "core/Dates.h"

namespace lumiro::textos {

bool textoVazio(const QString& text)
{
    return text.trimmed().isEmpty();
}

QString retiraEspacos(const QString& text)
{
    if (textoVazio(text))
        return QStringLiteral("0");
    QString out = text;
    out.remove(QLatin1Char(' '));
    return out;
}

QString preencheEspacos(const QString& text, int width, int side)
{
    const QString trimmed = text.trimmed();
    if (trimmed.size() >= width)
        return trimmed.left(width);
    const QString blanks(width - trimmed.size(), QLatin1Char(' '));
    return side == 1 ? text + blanks : blanks + text;
}

namespace {
namespace FILE_LOCAL {

// The forms of address that are a title, which a salutation names.
const QStringList& titulos(bool feminino)
{
    static const QStringList male{QStringLiteral("Arq."), QStringLiteral("Dr."), QStringLiteral("Eng."),
                                  QStringLiteral("Prof.")};
    static const QStringList female{QStringLiteral("Arqª."), QStringLiteral("Drª."), QStringLiteral("Engª."),
                                    QStringLiteral("Profª.")};
    return feminino ? female : male;
}

} // namespace FILE_LOCAL
} // namespace

QString saudacao(const QString& forma)
{
    const QStringList& male = FILE_LOCAL::titulos(false);
    const QStringList& female = FILE_LOCAL::titulos(true);
    if (male.contains(forma))
        return QStringLiteral("Exmº. Sr. ") + forma;
    if (female.contains(forma))
        return QStringLiteral("Exm. Srª. ") + forma;
    if (forma == QLatin1String("Sr."))
        return QStringLiteral("Exmº. Sr. ");
    if (forma == QStringLiteral("Srª.") || forma == QLatin1String("Sr(a)."))
        return QStringLiteral("Exmª. Sr. D.");
    if (forma == QStringLiteral("Sr/Srª"))
        return QStringLiteral("Exm(ª). Sr(ª).");
    return QString();
}

QString saudacaoCobranca(const QString& forma)
{
    const QStringList& male = FILE_LOCAL::titulos(false);
    const QStringList& female = FILE_LOCAL::titulos(true);
    if (male.contains(forma))
        return QStringLiteral("Exmº. Sr. ") + forma;
    if (female.contains(forma))
        return QStringLiteral("Exmª. Srª. ") + forma;
    if (forma == QLatin1String("Sr."))
        return QStringLiteral("Exmº. Sr.");
    if (forma == QStringLiteral("Srª.") || forma == QLatin1String("Sr(a)."))
        return QStringLiteral("Exmª. Srª. D.");
    if (forma == QStringLiteral("Sr/Srª"))
        return QStringLiteral("Exmº(ª). Sr.(ª)");
    return QString();
}

bool emailValido(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('@'));
    if (parts.size() != 2)
        return false;
    const QString local = parts[0];
    const QString domain = parts[1];
    if (local.isEmpty() || local.startsWith(QLatin1Char('.')) || local.endsWith(QLatin1Char('.')))
        return false;
    static const QString allowed = QStringLiteral("abcdefghijklmnopqrstuvwxyz_-.0123456789");
    for (const QChar c : local)
        if (!allowed.contains(c.toLower()))
            return false;
    const qsizetype lastDot = domain.lastIndexOf(QLatin1Char('.'));
    if (lastDot < 0)
        return false;
    const qsizetype tail = domain.size() - lastDot - 1;
    if (tail < 2 || tail > 3)
        return false;
    return !text.contains(QLatin1String(".."));
}

RegistoTexts textoRegisto(db::Database& db, const db::Row& document)
{
    auto userName = [&db](const QString& code) -> std::optional<QString> {
        const auto row = db.queryOne(QStringLiteral("SELECT Nome FROM TUtilizador WHERE CodUtilizador = ?"), {code});
        if (!row)
            return std::nullopt;
        return row->text(u"Nome");
    };
    auto line = [&](const char* prefix, QStringView byColumn, QStringView atColumn) -> std::optional<QString> {
        if (!document.hasColumn(byColumn) || !document.hasColumn(atColumn))
            return std::nullopt;
        if (document.isNull(byColumn) || document.isNull(atColumn))
            return std::nullopt;
        const QDateTime at = document.dateTime(atColumn);
        const auto name = userName(document.text(byColumn));
        if (!name || !at.isValid())
            return std::nullopt;
        return QString::fromUtf8(prefix) + at.toString(QStringLiteral("dd-MM-yyyy HH:mm")) + QStringLiteral(" por ")
             + *name + QLatin1Char('.');
    };
    RegistoTexts out;
    out.criado = line("Registo em ", u"CriadoPor", u"CriadoEm");
    out.alterado = line("Última alteração em ", u"AlteradoPor", u"AlteradoEm");
    return out;
}

QString addresseeColumns(const QString& payer)
{
    return QStringLiteral("%1.CodPagador AS DestPagador, %1.Nome AS DestNome, %1.FormaTratamento AS DestForma, "
                          "%1.Morada AS DestMorada, %1.MoradaFact AS DestMoradaFact, %1.Email AS DestEmail, "
                          "%1.CodProcurador AS DestCodProcurador, %1Proc.CodProcurador AS DestProcurador, "
                          "%1Proc.Nome AS DestProcNome, %1Proc.Morada AS DestProcMorada, %1Proc.Email AS DestProcEmail")
        .arg(payer);
}

QString addresseeJoin(const QString& payer)
{
    return QStringLiteral(" LEFT JOIN TProcurador %1Proc ON %1.CodProcurador = %1Proc.CodProcurador").arg(payer);
}

std::optional<Destinatario> destinatario(const db::Row& payer, bool withEmail)
{
    if (payer.isNull(u"DestPagador"))
        return std::nullopt;
    Destinatario d;
    const QString forma = payer.text(u"DestForma").trimmed();
    d.forma = forma;
    d.nome = forma.isEmpty() ? payer.text(u"DestNome") : (forma + QLatin1Char(' ') + payer.text(u"DestNome")).left(50);

    std::optional<QString> email;
    if (!payer.isNull(u"DestCodProcurador") && payer.integer(u"DestCodProcurador") != 0) {
        if (!payer.isNull(u"DestProcurador")) {
            if (!payer.text(u"DestProcMorada").isEmpty())
                d.morada = QStringLiteral("Ao c. de ") + payer.text(u"DestProcNome") + QLatin1Char('\n')
                    + payer.text(u"DestProcMorada");
            email = payer.text(u"DestProcEmail");
        }
    } else {
        d.morada = !payer.text(u"DestMoradaFact").trimmed().isEmpty() ? payer.text(u"DestMoradaFact")
                                                                       : payer.text(u"DestMorada");
        email = payer.text(u"DestEmail");
    }
    if (email)
        d.email = *email;
    if (withEmail && email && !email->trimmed().isEmpty())
        d.morada += QLatin1Char('$') + *email;
    return d;
}

std::optional<Destinatario> preencheDestinatario(db::Database& db, std::int64_t codPagador, bool withEmail)
{
    const auto payer = db.queryOne(QStringLiteral("SELECT ") + addresseeColumns(QStringLiteral("P"))
                                       + QStringLiteral(" FROM TPagador P") + addresseeJoin(QStringLiteral("P"))
                                       + QStringLiteral(" WHERE P.CodPagador = ?"),
                                   {codPagador});
    if (!payer)
        return std::nullopt;
    return destinatario(*payer, withEmail);
}

QStringList formasTratamento(db::Database& db)
{
    QStringList out;
    db.forEach(QStringLiteral("SELECT Descricao FROM TFormasTratamento ORDER BY ID"), {}, [&out](const db::Row& r) {
        out << r.text(u"Descricao");
        return true;
    });
    return out;
}

} // namespace lumiro::textos
