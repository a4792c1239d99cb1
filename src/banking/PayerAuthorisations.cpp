#include "PayerAuthorisations.h"

#include "core/Rights.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/db/RowWrite.h"

namespace lumiro::banking {

namespace {

// "Já existe uma ADC com o número <n>" and "no condomínio <entry>".
AdcOutcome numeroRepetido(const QString& numeroADC, const QString& condominioItem, int offset)
{
    return {false,
            texto(txt::JaExisteUmaADCComO, offset) + QLatin1Char(' ') + numeroADC + QLatin1Char('\n') +
                texto(txt::NoCondominio, offset) + QLatin1Char(' ') + condominioItem,
            MessageKind::Warning};
}

// Another payer's authorisation of the condominium holds the number.
bool numeroDeOutro(db::Database& db, std::int64_t codPagador, const QString& condominio, const QString& numeroADC)
{
    return !db.scalar(QStringLiteral("SELECT IdEntidade FROM TAdcsPagadores "
                                     "WHERE CodCondominio = ? AND NumeroADC = ? AND IdEntidade <> ?"),
                      {condominio.trimmed(), numeroADC, codPagador})
                .isNull();
}

// The payer's authorisations are part of his record: they are written with
// the alter right on the payers.
std::optional<AdcOutcome> semDireito(Session& session)
{
    if (const records::Refusal r =
            rights::refusalWithout(session, PayerAuthorisations::rightsKey(), rights::Right::Alterar))
        return AdcOutcome{false, session.text(r.textId), MessageKind::Warning};
    return std::nullopt;
}

} // namespace

QString AdcCondominium::item() const
{
    return codigo.leftJustified(4, QLatin1Char(' ')) + QStringLiteral(" - ") + nome;
}

std::vector<PayerAdc> PayerAuthorisations::lista(db::Database& db, std::int64_t codPagador)
{
    std::vector<PayerAdc> out;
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
    return soAlgarismos(id) ? id.toLongLong() : 0;
}

QString PayerAuthorisations::valida(const AdcEntry& e, const std::vector<PayerAdc>& lista, int offset)
{
    QStringList failed;
    const QString code = e.condominio.trimmed();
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
    if (const std::optional<AdcOutcome> refused = semDireito(session))
        return *refused;
    db::Database& db = session.db();
    const int offset = session.languageOffset;
    const QString numeroADC = e.numero.trimmed() + e.digitos.trimmed();
    db::Transaction tx(db);
    adc::lockCondominium(db, e.condominio);
    if (adc::existeNumero(db, e.condominio, numeroADC))
        return numeroRepetido(numeroADC, condominioItem, offset);
    db::insertRow(db, QStringLiteral("TAdcsPagadores"),
                  {{QStringLiteral("IdEntidade"), codPagador},
                   {QStringLiteral("CodCondominio"), e.condominio.trimmed()},
                   {QStringLiteral("NumeroADC"), numeroADC},
                   {QStringLiteral("EstadoADC"), adc::codigo(e.estado)},
                   {QStringLiteral("CodigoSituacao"), QStringLiteral("00")}});
    tx.commit();
    return {true, texto(txt::FoiCriadaAADCN, offset) + QLatin1Char(' ') + numeroADC, MessageKind::Information};
}

AdcOutcome PayerAuthorisations::altera(Session& session, std::int64_t codPagador, const AdcEntry& e,
                                       const QString& condominioItem)
{
    if (const std::optional<AdcOutcome> refused = semDireito(session))
        return *refused;
    db::Database& db = session.db();
    const int offset = session.languageOffset;
    const QString numeroADC = e.numero.trimmed() + e.digitos.trimmed();
    db::Transaction tx(db);
    adc::lockCondominium(db, e.condominio);
    // No two authorisations of a condominium share a number.
    if (numeroDeOutro(db, codPagador, e.condominio, numeroADC))
        return numeroRepetido(numeroADC, condominioItem, offset);
    const std::int64_t changed =
        db.exec(QStringLiteral("UPDATE TAdcsPagadores SET NumeroADC = ?, EstadoADC = ? "
                               "WHERE IdEntidade = ? AND CodCondominio = ?"),
                {numeroADC, adc::codigo(e.estado), codPagador, e.condominio.trimmed()});
    tx.commit();
    if (changed == 0)
        return {false, texto(txt::NaoFoiPossivelAlterarAADC, offset), MessageKind::Error};
    return {true, texto(txt::ADCAlterada, offset), MessageKind::Information};
}

AdcOutcome PayerAuthorisations::elimina(Session& session, std::int64_t codPagador, const QString& condominio,
                                        const QString& numeroADC)
{
    if (const std::optional<AdcOutcome> refused = semDireito(session))
        return *refused;
    db::Database& db = session.db();
    const int offset = session.languageOffset;
    try {
        db.exec(QStringLiteral("DELETE FROM TAdcsPagadores WHERE CodCondominio = ? AND IdEntidade = ?"),
                {condominio.trimmed(), codPagador});
    } catch (const std::exception&) {
        return {false, texto(txt::NaoFoiPossivelEliminarAADC, offset) + QLatin1Char(' ') + numeroADC + QLatin1Char('.'),
                MessageKind::Error};
    }
    return {true,
            texto(txt::AADCN, offset) + QLatin1Char(' ') + numeroADC + QLatin1Char(' ') + texto(txt::FoiEliminada, offset),
            MessageKind::Information};
}

} // namespace lumiro::banking
