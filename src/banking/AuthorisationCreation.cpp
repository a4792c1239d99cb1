/*
 * Builds the list of proposed direct-debit authorisations for a condominium and writes the ticked
 * ones. propostas reads the settings' last number and the condominium's used numbers, then numbers
 * each eligible payer on from there. mudaNumero replaces a row's number, and contadores and
 * resumoBancos summarise the ticked rows per bank from the list bancos returns. grava checks the
 * right, holds the condominium and the payers inside one transaction, validates every ticked row,
 * inserts the rows and raises the settings' last number.
 */
#include "AuthorisationCreation.h"

#include "banking/Adc.h"
#include "core/Dates.h"
#include "core/HeldRows.h"
#include "core/Relations.h"
#include "core/Rights.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/db/RowWrite.h"

#include <algorithm>
#include <set>

namespace lumiro::banking {

namespace {

// The payment form of a payer who pays by direct debit (TPagador.Referencia).
const QString kReferenciaDebitoDirecto = QStringLiteral("3");
constexpr int kMaxDigitosCredor = 6;

// The authorisation numbers the condominium uses (the first nine characters
// of its normalised numbers).
std::set<std::int64_t> numerosUsados(db::Database& db, const QString& condominio)
{
    std::set<std::int64_t> out;
    db.forEach(QStringLiteral("SELECT NumeroADC FROM TAdcsPagadores WHERE CodCondominio = ?"), {condominio.trimmed()},
               [&out](const db::Row& r) {
                   // Stored numbers whose first nine characters are not all digits are skipped,
                   // not counted.
                   const QString numero = r.text(u"NumeroADC").trimmed().left(adc::kDigitosNumero);
                   if (soAlgarismos(numero))
                       out.insert(numero.toLongLong());
                   return true;
               });
    return out;
}

QString tag(const char* name, const QString& value)
{
    // Produces "<name>value</name>", so tag("Contador", "3") gives "<Contador>3</Contador>".
    const QString n = QString::fromLatin1(name);
    return QLatin1Char('<') + n + QLatin1Char('>') + value + QStringLiteral("</") + n + QLatin1Char('>');
}

} // namespace

int AuthorisationCreation::checkCredor(const QString& idCredor)
{
    const QString id = idCredor.trimmed();
    // An empty id fails soAlgarismos and "1234567" fails the length check; both return the text
    // id.
    return soAlgarismos(id) && id.size() <= kMaxDigitosCredor ? 0 : txt::AIdentificacaoDoCondominioComoCredor;
}

std::vector<CreditInstitution> AuthorisationCreation::bancos(db::Database& db)
{
    std::vector<CreditInstitution> out;
    db.forEach(QStringLiteral("SELECT Codigo, Sigla, Nome, Identificacao, DataUltimoEnvioRAD, UltimaSequenciaRAD, "
                              "UltimoFicheiroRAD FROM TInstituicoesCredito ORDER BY Codigo"),
               {}, [&out](const db::Row& r) {
                   // A NULL or invalid date becomes dates::zeroDate(), so the struct never holds
                   // an invalid QDate.
                   const QDate sent = r.date(u"DataUltimoEnvioRAD");
                   out.push_back({r.text(u"Codigo").trimmed(), r.text(u"Sigla"), r.text(u"Nome"),
                                  r.text(u"Identificacao"), sent.isValid() ? sent : dates::zeroDate(),
                                  int(r.integer(u"UltimaSequenciaRAD")), r.text(u"UltimoFicheiroRAD")});
                   return true;
               });
    return out;
}

std::vector<ProposedAdc> AuthorisationCreation::propostas(db::Database& db, const QString& condominio,
                                                          const QString& idCredor,
                                                          const std::vector<CreditInstitution>& banks)
{
    const std::int64_t credor = idCredor.trimmed().toLongLong();
    const std::set<std::int64_t> usados = numerosUsados(db, condominio);
    // counter holds the last number handed out, and each row pre-increments it.
    std::int64_t counter = SetupRow::read(db).numeroUltimaAutorizacao();
    // DISTINCT keeps an owner of several fractions once. The LEFT JOIN with IS NULL drops anyone
    // already in TAdcsPagadores. Ordering by name, then code, makes the numbers follow the list's
    // alphabetical order.
    std::vector<ProposedAdc> out;
    // An owner with an authorisation in any condominium is not proposed.
    db.forEach(QStringLiteral("SELECT DISTINCT p.CodPagador, p.Nome, p.NIB FROM TPagador p "
                              "INNER JOIN TFraccao f ON p.CodPagador = f.CodProprietario "
                              "LEFT JOIN TAdcsPagadores a ON a.IdEntidade = p.CodPagador "
                              "WHERE p.Referencia = ? AND p.NIB IS NOT NULL AND TRIM(p.NIB) <> '' "
                              "AND f.CodCondominio = ? AND a.IdEntidade IS NULL ORDER BY p.Nome, p.CodPagador"),
               {kReferenciaDebitoDirecto, condominio.trimmed()}, [&](const db::Row& r) {
                   // Skips the condominium's used numbers. With last number 10 and both 11 and 12
                   // used, the first row gets 13 and the next gets 14. Once counter passes
                   // kNumeroMaximo the skipping stops, and numeroTexto then gives an empty number.
                   do
                       ++counter;
                   while (usados.count(counter) != 0 && counter <= adc::kNumeroMaximo);
                   ProposedAdc row;
                   row.codPagador = r.integer(u"CodPagador");
                   row.nome = r.text(u"Nome");
                   row.nib = r.text(u"NIB").trimmed();
                   const QString code = row.codigoBanco();
                   // Takes the first bank whose code equals the NIB's first four characters; banco
                   // stays -1 and sigla stays empty when none matches.
                   for (int i = 0; i < int(banks.size()); ++i)
                       if (!code.isEmpty() && banks[std::size_t(i)].codigo == code) {
                           row.banco = i;
                           row.sigla = banks[std::size_t(i)].sigla;
                           row.nomeBanco = banks[std::size_t(i)].nome;
                           break;
                       }
                   // Past the last nine-digit number the row has none:
                   // the writing is refused.
                   row.numero = adc::numeroTexto(counter);
                   // An empty numero makes normalizado empty too, since its size is not nine.
                   row.normalizado = adc::normalizado(row.numero, credor);
                   out.push_back(std::move(row));
                   return true;
               });
    return out;
}

std::vector<int> AuthorisationCreation::contadores(const std::vector<CreditInstitution>& banks,
                                                   const std::vector<ProposedAdc>& rows)
{
    // One counter per bank, at the same index as in banks.
    std::vector<int> out(banks.size(), 0);
    for (const ProposedAdc& r : rows)
        if (r.marcado)
            for (std::size_t i = 0; i < banks.size(); ++i)
                if (banks[i].codigo == r.codigoBanco())
                    ++out[i];
    return out;
}

QString AuthorisationCreation::resumoBancos(const std::vector<CreditInstitution>& banks,
                                            const std::vector<ProposedAdc>& rows)
{
    const std::vector<int> counts = contadores(banks, rows);
    QString out;
    for (std::size_t i = 0; i < banks.size(); ++i) {
        // Banks without ticked rows are left out; the rest follow the order of banks.
        if (counts[i] == 0)
            continue;
        const CreditInstitution& b = banks[i];
        out += QStringLiteral("<Banco>") + tag("Codigo", b.codigo) + tag("Sigla", b.sigla) + tag("Nome", b.nome) +
               tag("Contador", QString::number(counts[i])) + tag("Identificacao", b.identificacao) +
               tag("UltimoEnvio", dates::format(b.ultimoEnvio)) +
               tag("UltimaSequencia", QString::number(b.ultimaSequencia)) + tag("UltimoFicheiro", b.ultimoFicheiro) +
               QStringLiteral("</Banco>");
    }
    return out;
}

int AuthorisationCreation::mudaNumero(ProposedAdc& row, const QString& typed, const QString& idCredor)
{
    const QString numero = typed.trimmed();
    if (numero.isEmpty())
        return txt::ONumeroDaAutorizacaoAtribuidoA;
    // Ten or more digits, or any non-digit, is refused, and the row keeps its previous number.
    if (!soAlgarismos(numero) || numero.size() > adc::kDigitosNumero)
        return txt::ONDaAutorizacaoDeDebito;
    // "123" becomes "000000123", and the normalised number is then recomputed with the creditor.
    row.numero = numero.rightJustified(adc::kDigitosNumero, QLatin1Char('0'));
    row.normalizado = adc::normalizado(row.numero, idCredor.trimmed().toLongLong());
    return 0;
}

CreationOutcome AuthorisationCreation::grava(Session& session, const QString& condominio,
                                             const std::vector<ProposedAdc>& rows)
{
    // Checked before the transaction opens, so a refused user causes no database work.
    if (const records::Refusal r = rights::refusalWithout(session, rightsKey(), rights::Right::Alterar))
        return {false, session.text(r.textId), MessageKind::Warning};
    db::Database& db = session.db();
    const int offset = session.languageOffset;
    const QString code = condominio.trimmed();
    // Builds the duplicate refusal, naming the number and the condominium.
    auto existe = [&](const QString& numero) {
        return CreationOutcome{false,
                               texto(txt::JaExisteUmaADCComO, offset) + QLatin1Char(' ') + numero + QLatin1Char('\n') +
                                   texto(txt::NoCondominio, offset) + QLatin1Char(' ') + code,
                               MessageKind::Warning};
    };
    // Any return below that comes before tx.commit() leaves the transaction uncommitted.
    db::Transaction tx(db);
    // The condominium's row first: two workstations creating its
    // authorisations wait for each other here, and the second finds the
    // numbers and payers the first wrote. Then the payers named, for their
    // key: one deleted since the list was read is refused.
    if (!records::holdCondominium(db, code))
        return {false, texto(txt::CondominioInexistente_10446, offset), MessageKind::Warning};
    // Only ticked rows' payers are held and checked; unticked payers are ignored.
    std::vector<db::Value> payers;
    for (const ProposedAdc& r : rows)
        if (r.marcado)
            payers.emplace_back(r.codPagador);
    if (const records::FirstAnswer gone =
            records::holdNamedKeys(db, QStringLiteral("TAdcsPagadores"), QStringLiteral("IdEntidade"), payers,
                                   QStringLiteral("banking::AuthorisationCreation::grava"));
        gone.gone)
        return {false, texto(gone.refusal.textId, offset), MessageKind::Warning};
    // given catches two ticked rows with the same normalised number within this call.
    QStringList given;
    std::int64_t highest = 0;
    for (const ProposedAdc& r : rows) {
        if (!r.marcado)
            continue;
        // Empty, for instance, when propostas ran past the last nine-digit number.
        if (r.numero.isEmpty())
            return {false, texto(txt::OsNumerosDeAutorizacaoDesteCondominio, offset), MessageKind::Warning};
        // A row whose normalised number is not eleven digits starting with its nine-digit number
        // is refused.
        if (!adc::normalizadoValido(r.numero, r.normalizado))
            return {false, texto(txt::ONDaAutorizacaoDeDebito, offset), MessageKind::Warning};
        if (given.contains(r.normalizado) || adc::existeNumero(db, code, r.normalizado))
            return existe(r.normalizado);
        // One authorisation per payer and condominium.
        const db::Value own = db.scalar(
            QStringLiteral("SELECT NumeroADC FROM TAdcsPagadores WHERE IdEntidade = ? AND CodCondominio = ?"),
            {r.codPagador, code});
        // The refusal names the payer's existing number, not the proposed one.
        if (!own.isNull())
            return existe(own.toText());
        given << r.normalizado;
        db::insertRow(db, QStringLiteral("TAdcsPagadores"),
                      {{QStringLiteral("IdEntidade"), r.codPagador},
                       {QStringLiteral("CodCondominio"), code},
                       {QStringLiteral("NumeroADC"), r.normalizado},
                       {QStringLiteral("EstadoADC"), adc::codigo(adc::Estado::EmEspera)},
                       {QStringLiteral("CodigoSituacao"), QString()},
                       {QStringLiteral("DescricaoSituacao"), QString()}});
        // highest drives the UPDATE below, which only raises the stored number. A stored 20 with
        // highest 15 stays 20. With no ticked row highest stays 0, which only replaces a NULL or
        // negative value.
        highest = std::max<std::int64_t>(highest, r.numero.toLongLong());
    }
    // The next creation starts after the highest number given; a higher
    // stored number is kept.
    db.exec(QStringLiteral("UPDATE TSetup SET NumeroUltimaAutorizacao = ? "
                           "WHERE NumeroUltimaAutorizacao IS NULL OR NumeroUltimaAutorizacao < ?"),
            {highest, highest});
    // Reached only after every ticked row has passed, so all inserts and the settings update land
    // together.
    tx.commit();
    return {true, texto(txt::AutorizacoesCriadas, offset), MessageKind::Information};
}

} // namespace lumiro::banking
