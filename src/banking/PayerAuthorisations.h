#pragma once

#include "banking/Adc.h"
#include "core/MessageKind.h"
#include "core/Session.h"
#include "core/db/Database.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// A payer's direct-debit authorisations ("SDD_ADCsPagador"): the list, the
// condominiums the payer may authorise, the checks of an authorisation and
// its insertion, change and deletion.
namespace lumiro::banking {

// One authorisation of the payer.
struct PayerAdc {
    QString condominio;      // CodCondominio
    QString nome;            // the condominium's name
    QString idCredor;        // the condominium's creditor identification
    QString numeroADC;       // the stored normalised number
    QString estado;          // EstadoADC as stored
    // The stored number split: its first nine characters and the rest.
    QString numero() const { return numeroADC.left(adc::kDigitosNumero); }
    QString digitos() const { return numeroADC.mid(adc::kDigitosNumero); }
};

// A condominium with a creditor identification where the payer owns or
// rents a fraction.
struct AdcCondominium {
    QString codigo;
    QString nome;
    QString idCredor;
    // The list's entry: the code padded to four, " - ", the name.
    QString item() const;
};

// What the user entered for an authorisation.
struct AdcEntry {
    bool novo = false;       // a new authorisation (else the current one changes)
    QString condominio;      // the condominium chosen (new) or shown (change)
    QString numero;          // TextNumeroADC
    QString digitos;         // TextCheckDigits
    std::int64_t credor = 0; // the creditor identification of that condominium
    adc::Estado estado = adc::Estado::EmEspera;
};

struct AdcOutcome {
    bool ok = false;
    QString message;
    MessageKind kind = MessageKind::Information;
};

class PayerAuthorisations {
public:
    // The rights key and right the window needs to open (from the payer
    // record): alter on "Pagador".
    static QString rightsKey() { return QStringLiteral("Pagador"); }

    // PreencheADCs: the payer's authorisations by condominium code.
    static std::vector<PayerAdc> lista(db::Database& db, std::int64_t codPagador);
    // PreencheCondominios: the condominiums with a creditor identification
    // where the payer owns or rents a fraction, by code.
    static std::vector<AdcCondominium> condominios(db::Database& db, std::int64_t codPagador);

    // The creditor identification as a number (0 when it is none).
    static std::int64_t credor(const QString& idCredor);

    // ValidarADC: every failed rule, each further one after a blank line,
    // under "Existe erros no preenchimento da informação: "; empty when
    // the entry passes. A new entry needs a condominium not yet in the
    // payer's list; every entry a 9-digit number and its two check digits,
    // equal to those computed.
    static QString valida(const AdcEntry& entry, const std::vector<PayerAdc>& lista, int languageOffset);

    // The three writers below are refused first, nothing written, for a user
    // without the alter right on the payers (rightsKey()), whoever calls.
    // The first two hold the condominium's row, then the payer for its key:
    // either deleted meanwhile is refused ("Condomínio inexistente!",
    // "Pagador inexistente!"), nothing written.
    // GravarADC: refused with "Já existe uma ADC com o número <n>" and "no
    // condomínio <entry>" when the condominium has that number; otherwise
    // the authorisation is added with situation "00" ("Foi criada a ADC nº
    // <n>"). A failure of the engine is thrown to the caller.
    static AdcOutcome grava(Session& session, std::int64_t codPagador, const AdcEntry& entry,
                            const QString& condominioItem);
    // The change of the payer's authorisation for the condominium: its
    // number and state ("ADC alterada."); refused as above when another
    // authorisation of the condominium has the number; "Não foi possível
    // alterar a ADC" when it is gone.
    static AdcOutcome altera(Session& session, std::int64_t codPagador, const AdcEntry& entry,
                             const QString& condominioItem);
    // The deletion of the payer's authorisation for the condominium: "A ADC
    // nº <n> foi eliminada."; a failure "Não foi possível eliminar a ADC nº
    // <n>.".
    static AdcOutcome elimina(Session& session, std::int64_t codPagador, const QString& condominio,
                              const QString& numeroADC);
};

} // namespace lumiro::banking
