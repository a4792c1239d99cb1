/*
 * Text helpers shared by windows and reports: blank tests and padding, salutations chosen from
 * fixed title lists, an e-mail shape check, document audit lines, and the addressee blocks of
 * payers. preencheDestinatario goes through preencheDestinatarios, which reads payers in batches
 * with a parameterised IN query left-joined to their proxies and hands each row to addresseeOf.
 * The other functions keep no state between calls.
 */
#include "TextProcedures.h"

#include "core/Dates.h"

#include <algorithm>

namespace lumiro::textos {

bool textoVazio(const QString& text)
{
    return text.trimmed().isEmpty();
}

QString retiraEspacos(const QString& text)
{
    // A text of blanks only gives "0". Otherwise only the space character is removed, so tabs
    // inside the text stay.
    if (textoVazio(text))
        return QStringLiteral("0");
    QString out = text;
    out.remove(QLatin1Char(' '));
    return out;
}

QString preencheEspacos(const QString& text, int width, int side)
{
    // The width is measured on the trimmed text, but the blanks are added to the untrimmed one.
    // For example, "ab " padded to 5 counts 2, gets 3 blanks and comes back six characters long.
    const qsizetype length = text.trimmed().size();
    if (length >= width)
        return text;
    const QString blanks(width - length, QLatin1Char(' '));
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
    // The title lists are tested first, so a title keeps its own name after the salutation. The
    // plain forms below are compared exactly, case and blanks included.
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
    // Each audit line runs its own user lookup, so a document costs up to two queries.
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

namespace {

// The addressee of a row of the payer and its proxy (left-joined).
Destinatario addresseeOf(const db::Row& payer, bool withEmail)
{
    Destinatario d;
    const QString forma = payer.text(u"FormaTratamento").trimmed();
    d.forma = forma;
    // The name is cut to 50 characters only when a form of address precedes it. A bare name keeps
    // its full length.
    d.nome = forma.isEmpty() ? payer.text(u"Nome") : (forma + QLatin1Char(' ') + payer.text(u"Nome")).left(50);

    std::optional<QString> email;
    const std::int64_t codProcurador = payer.integer(u"CodProcurador");
    // A null or zero CodProcurador means no proxy. Any other value takes the proxy branch, even
    // when no proxy row joined.
    if (!payer.isNull(u"CodProcurador") && codProcurador != 0) {
        // ProcuradorEncontrado is null when the left join found no proxy. In that case the address
        // and e-mail both stay empty.
        if (!payer.isNull(u"ProcuradorEncontrado")) {
            if (!payer.text(u"ProcuradorMorada").isEmpty())
                d.morada = QStringLiteral("Ao c. de ") + payer.text(u"ProcuradorNome") + QLatin1Char('\n')
                         + payer.text(u"ProcuradorMorada");
            email = payer.text(u"ProcuradorEmail");
        }
    } else {
        d.morada = !payer.text(u"MoradaFact").trimmed().isEmpty() ? payer.text(u"MoradaFact") : payer.text(u"Morada");
        email = payer.text(u"Email");
    }
    if (email)
        d.email = *email;
    // The "$" and the e-mail are added even to an empty address.
    if (withEmail && email && !email->trimmed().isEmpty())
        d.morada += QLatin1Char('$') + *email;
    return d;
}

} // namespace

std::map<std::int64_t, Destinatario> preencheDestinatarios(db::Database& db, const std::vector<std::int64_t>& payers,
                                                           bool withEmail)
{
    // For example, 2500 payers run three queries with 1000, 1000 and 500 parameters. An empty
    // vector runs none and returns an empty map.
    constexpr std::size_t kPerQuery = 1000;
    std::map<std::int64_t, Destinatario> out;
    for (std::size_t from = 0; from < payers.size(); from += kPerQuery) {
        const std::size_t to = std::min(payers.size(), from + kPerQuery);
        db::Params params;
        for (std::size_t i = from; i < to; ++i)
            params.push_back(payers[i]);
        // The query gets one "?" per payer in the batch, so three payers give "?, ?, ?". A batch
        // holds at least one payer, so the repeat count is never negative.
        const QString sql =
            QStringLiteral("SELECT TPagador.CodPagador, TPagador.Nome, TPagador.FormaTratamento, TPagador.Morada, "
                           "TPagador.MoradaFact, TPagador.Email, TPagador.CodProcurador, "
                           "TProcurador.CodProcurador AS ProcuradorEncontrado, TProcurador.Nome AS ProcuradorNome, "
                           "TProcurador.Morada AS ProcuradorMorada, TProcurador.Email AS ProcuradorEmail "
                           "FROM TPagador LEFT JOIN TProcurador ON TProcurador.CodProcurador = TPagador.CodProcurador "
                           "WHERE TPagador.CodPagador IN (%1)")
                .arg(QStringLiteral("?, ").repeated(qsizetype(to - from) - 1) + QStringLiteral("?"));
        db.forEach(sql, params, [&](const db::Row& r) {
            // A code listed twice yields one entry, and a code with no row never appears.
            out.insert_or_assign(r.integer(u"CodPagador"), addresseeOf(r, withEmail));
            return true;
        });
    }
    return out;
}

std::optional<Destinatario> preencheDestinatario(db::Database& db, std::int64_t codPagador, bool withEmail)
{
    std::map<std::int64_t, Destinatario> found = preencheDestinatarios(db, {codPagador}, withEmail);
    if (found.empty())
        return std::nullopt;
    return std::move(found.begin()->second);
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
