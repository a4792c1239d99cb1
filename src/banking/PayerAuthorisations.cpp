/*
 * Lists, checks and writes a payer's direct-debit authorisations, one per condominium. valida
 * checks an entry in the window before a write. grava and altera write it through
 * records::writeRow, whose first step holds the condominium row and then checks the number against
 * the condominium's others; elimina removes it. Each write's result goes through outcomeOf, which
 * turns it into the window's success, warning or error message. lista and condominios feed the
 * window with the payer's current authorisations and with the condominiums that can take one.
 */
#include "PayerAuthorisations.h"

#include "core/HeldRows.h"
#include "core/RecordWriter.h"
#include "core/TextIds.h"
#include "core/Texts.h"

namespace lumiro::banking {

namespace {

// A number another authorisation of the condominium holds: "Já existe uma
// ADC com o número <n>" and "no condomínio <entry>".
records::Refusal numeroRepetido(const QString& numeroADC, const QString& condominioItem, int offset)
{
    // The refusal keeps its text id and carries the composed two-line message, which outcomeOf
    // shows instead of the id's text.
    records::Refusal r(txt::JaExisteUmaADCComO);
    r.message = texto(txt::JaExisteUmaADCComO, offset) + QLatin1Char(' ') + numeroADC + QLatin1Char('\n') +
                texto(txt::NoCondominio, offset) + QLatin1Char(' ') + condominioItem;
    return r;
}

// Another payer's authorisation of the condominium holds the number.
bool numeroDeOutro(db::Database& db, std::int64_t codPagador, const QString& condominio, const QString& numeroADC)
{
    // Excludes the payer's own rows, so an alter that keeps its number is not refused; a null
    // scalar means no other payer holds the number.
    return !db.scalar(QStringLiteral("SELECT IdEntidade FROM TAdcsPagadores "
                                     "WHERE CodCondominio = ? AND NumeroADC = ? AND IdEntidade <> ?"),
                      {condominio.trimmed(), numeroADC, codPagador})
                .isNull();
}

// A payer's authorisation of one condominium. The authorisations are part of
// the payer's record: every write takes the alter right on the payers.
const records::RowTable& authorisationRow()
{
    // Built once. A row is found by IdEntidade within CodCondominio, the pair each caller passes
    // as its key.
    static const records::RowTable table{.rightsKey = PayerAuthorisations::rightsKey(),
                                         .table = QStringLiteral("TAdcsPagadores"),
                                         .keyColumn = QStringLiteral("IdEntidade"),
                                         .newKey = records::RowTable::NewKey::Typed,
                                         .scopeColumn = QStringLiteral("CodCondominio"),
                                         .right = rights::Right::Alterar};
    return table;
}

// The condominium's row held first by every writer of its authorisations,
// so that two workstations never give one number, or one payer, twice; a
// condominium deleted meanwhile is refused.
records::Refusal holdCondominiumOf(db::Database& db, const QString& condominio)
{
    // holdCondominium returning false means the condominium row is gone.
    return records::holdCondominium(db, condominio) ? records::Refusal()
                                                    : records::Refusal(txt::CondominioInexistente_10446);
}

// A write's outcome as the window shows it: a refusal's warning (the
// composed one, or its text), the row gone, or `done`. The payer an
// authorisation names (its key) is held by the writer (core/Relations.h):
// one deleted meanwhile is refused with its own warning.
AdcOutcome outcomeOf(Session& session, const records::Result& result, int missingText, AdcOutcome done)
{
    // Done falls through to `done`. A Missing caused by the payer being gone keeps its own
    // warning, and any other Missing shows `missingText` as an error.
    switch (result.outcome) {
    case records::Result::Outcome::Done: break;
    case records::Result::Outcome::Refused:
        return {false, result.refusal.message.isEmpty() ? session.text(result.refusal.textId) : result.refusal.message,
                MessageKind::Warning};
    case records::Result::Outcome::Missing:
        if (result.refusal.textId == txt::PagadorInexistente)
            return {false, session.text(txt::PagadorInexistente), MessageKind::Warning};
        return {false, texto(missingText, session.languageOffset), MessageKind::Error};
    }
    return done;
}

} // namespace

QString AdcCondominium::item() const
{
    // The code is padded to four characters, so "12" and "Sol" give "12   - Sol".
    return codigo.leftJustified(4, QLatin1Char(' ')) + QStringLiteral(" - ") + nome;
}

std::vector<PayerAdc> PayerAuthorisations::lista(db::Database& db, std::int64_t codPagador)
{
    std::vector<PayerAdc> out;
    // The inner join leaves out an authorisation whose condominium row is gone. Text columns are
    // trimmed, except the name, which is kept as stored.
    db.forEach(QStringLiteral("SELECT a.CodCondominio, c.Nome, c.IDCredor, a.NumeroADC, a.EstadoADC "
                              "FROM TAdcsPagadores a INNER JOIN TCondominio c ON a.CodCondominio = c.CodCondominio "
                              "WHERE a.IdEntidade = ? ORDER BY a.CodCondominio"),
               {codPagador}, [&out](const db::Row& r) {
                   out.push_back({r.text(u"CodCondominio").trimmed(), r.text(u"Nome"), r.text(u"IDCredor").trimmed(),
                                  r.text(u"NumeroADC").trimmed(), r.text(u"EstadoADC").trimmed()});
                   return true;
               });
    return out;
}

std::vector<AdcCondominium> PayerAuthorisations::condominios(db::Database& db, std::int64_t codPagador)
{
    std::vector<AdcCondominium> out;
    // Condominiums where the payer owns or rents a fraction and that have a non-blank creditor id;
    // DISTINCT because one payer may hold several fractions of one condominium.
    db.forEach(QStringLiteral("SELECT DISTINCT c.CodCondominio, c.Nome, c.IDCredor "
                              "FROM TCondominio c INNER JOIN TFraccao f ON c.CodCondominio = f.CodCondominio "
                              "WHERE c.IDCredor IS NOT NULL AND TRIM(c.IDCredor) <> '' "
                              "AND (f.CodProprietario = ? OR f.CodInquilino = ?) ORDER BY c.CodCondominio"),
               {codPagador, codPagador}, [&out](const db::Row& r) {
                   out.push_back({r.text(u"CodCondominio").trimmed(), r.text(u"Nome"), r.text(u"IDCredor").trimmed()});
                   return true;
               });
    return out;
}

std::int64_t PayerAuthorisations::credor(const QString& idCredor)
{
    const QString id = idCredor.trimmed();
    // A creditor id with anything but digits gives 0.
    return soAlgarismos(id) ? id.toLongLong() : 0;
}

QString PayerAuthorisations::valida(const AdcEntry& e, const std::vector<PayerAdc>& lista, int offset)
{
    // Every failure is collected and reported together, each as its own paragraph; an empty string
    // means the entry may be written.
    QStringList failed;
    const QString code = e.condominio.trimmed();
    // Only a new entry picks its condominium, which must be chosen and not already in the payer's
    // list, compared without regard to case.
    if (e.novo) {
        if (code.isEmpty()) {
            failed << texto(txt::ENecessarioEscolherUmCondominio, offset);
        } else {
            for (const PayerAdc& a : lista)
                if (a.condominio.compare(code, Qt::CaseInsensitive) == 0) {
                    failed << texto(txt::OCondominio, offset) + QLatin1Char(' ') + code + QLatin1Char(' ') +
                                  texto(txt::JaSeEncontraNaListaDe, offset) + QLatin1Char('\n') +
                                  texto(txt::PorFavorEscolhaOutroCondominioOu, offset) + QLatin1Char(' ') + code +
                                  QLatin1Char(' ') + texto(txt::DaListaDeAutorizacoesDeDebito, offset);
                    break;
                }
        }
    }
    const QString numero = e.numero.trimmed();
    if (numero.size() != adc::kDigitosNumero || !soAlgarismos(numero))
        failed << QStringLiteral("* ") + texto(txt::ONDaAutorizacaoDeDebito, offset);
    const QString digitos = e.digitos.trimmed();
    // Two check digits must match those computed from the creditor and the number; any other
    // length means they were not generated.
    if (digitos.size() == 2) {
        if (digitos != adc::digitosControlo(e.credor, numero.toLongLong()))
            failed << texto(txt::OsDigitosDeControloParaEsta, offset) + QLatin1Char('\n') +
                          texto(txt::ENecessarioGeraLosNovamente, offset);
    } else {
        failed << texto(txt::ENecessarioGerarOsDigitosDe, offset);
    }
    if (failed.isEmpty())
        return {};
    return texto(txt::ExisteErrosNoPreenchimentoDaInformacao, offset) + QStringLiteral("\n\n") +
           failed.join(QStringLiteral("\n\n"));
}

AdcOutcome PayerAuthorisations::grava(Session& session, std::int64_t codPagador, const AdcEntry& e,
                                      const QString& condominioItem)
{
    const int offset = session.languageOffset;
    // The stored number is the typed number followed by its check digits. The same string is
    // checked for repeats and named in the messages.
    const QString numeroADC = e.numero.trimmed() + e.digitos.trimmed();
    const records::Result result = records::writeRow(
        session, authorisationRow(), records::Mode::Insert, {codPagador, e.condominio.trimmed()},
        [&] {
            // CodigoSituacao is set to "00" on insert only; altera leaves it as it is.
            return db::Columns{{QStringLiteral("NumeroADC"), numeroADC},
                               {QStringLiteral("EstadoADC"), adc::codigo(e.estado)},
                               {QStringLiteral("CodigoSituacao"), QStringLiteral("00")}};
        },
        {.first =
             [&](db::Database& db) -> records::FirstAnswer {
                 // Holding the condominium first makes writers of its authorisations take turns,
                 // so another workstation's insert cannot slip in between the repeat check and
                 // this write.
                 if (const records::Refusal gone = holdCondominiumOf(db, e.condominio))
                     return gone;
                 // Unlike altera, this check uses adc::existeNumero and excludes no payer.
                 return adc::existeNumero(db, e.condominio, numeroADC) ? numeroRepetido(numeroADC, condominioItem, offset)
                                                                       : records::Refusal();
             }});
    return outcomeOf(session, result, 0,
                     {true, texto(txt::FoiCriadaAADCN, offset) + QLatin1Char(' ') + numeroADC,
                      MessageKind::Information});
}

AdcOutcome PayerAuthorisations::altera(Session& session, std::int64_t codPagador, const AdcEntry& e,
                                       const QString& condominioItem)
{
    const int offset = session.languageOffset;
    const QString numeroADC = e.numero.trimmed() + e.digitos.trimmed();
    const records::Result result = records::writeRow(
        session, authorisationRow(), records::Mode::Alter, {codPagador, e.condominio.trimmed()},
        [&] {
            return db::Columns{{QStringLiteral("NumeroADC"), numeroADC},
                               {QStringLiteral("EstadoADC"), adc::codigo(e.estado)}};
        },
        {.first =
             [&](db::Database& db) -> records::FirstAnswer {
                 if (const records::Refusal gone = holdCondominiumOf(db, e.condominio))
                     return gone;
                 // No two authorisations of a condominium share a number.
                 return numeroDeOutro(db, codPagador, e.condominio, numeroADC)
                            ? numeroRepetido(numeroADC, condominioItem, offset)
                            : records::Refusal();
             }});
    // A Missing result that is not about the payer shows NaoFoiPossivelAlterarAADC as an error.
    return outcomeOf(session, result, txt::NaoFoiPossivelAlterarAADC,
                     {true, texto(txt::ADCAlterada, offset), MessageKind::Information});
}

AdcOutcome PayerAuthorisations::elimina(Session& session, std::int64_t codPagador, const QString& condominio,
                                        const QString& numeroADC)
{
    const int offset = session.languageOffset;
    const AdcOutcome done{true,
                          texto(txt::AADCN, offset) + QLatin1Char(' ') + numeroADC + QLatin1Char(' ') +
                              texto(txt::FoiEliminada, offset),
                          MessageKind::Information};
    records::Result result;
    // A thrown exception becomes an error message naming the number instead of reaching the
    // window.
    try {
        result = records::removeRow(session, authorisationRow(), {codPagador, condominio.trimmed()});
    } catch (const std::exception&) {
        return {false, texto(txt::NaoFoiPossivelEliminarAADC, offset) + QLatin1Char(' ') + numeroADC + QLatin1Char('.'),
                MessageKind::Error};
    }
    // An authorisation another workstation deleted meanwhile is gone as asked.
    if (result.outcome == records::Result::Outcome::Missing)
        return done;
    // The remaining results go through outcomeOf with no missing text, since Missing has already
    // been handled above.
    return outcomeOf(session, result, 0, done);
}

} // namespace lumiro::banking
