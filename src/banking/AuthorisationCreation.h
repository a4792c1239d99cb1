#pragma once

#include "core/MessageKind.h"
#include "core/Session.h"
#include "core/db/Database.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <vector>

// The creation of a condominium's direct-debit authorisations
// ("SDD_CriacaoADCs"): every owner of a fraction who pays by direct debit,
// has a NIB and has no authorisation yet is proposed with the next free
// number; the ticked rows are written as authorisations waiting to be sent.
namespace lumiro::banking {

// A bank of TInstituicoesCredito (the main database's copy).
struct CreditInstitution {
    QString codigo;          // 4-digit bank code
    QString sigla;
    QString nome;
    QString identificacao;
    QDate ultimoEnvio;       // 30-12-1899 when never sent
    int ultimaSequencia = 0;
    QString ultimoFicheiro;
};

// A proposed authorisation, one row of the list.
struct ProposedAdc {
    std::int64_t codPagador = 0;
    QString nome;
    QString nib;
    int banco = -1;          // the bank of the NIB's first four digits; -1 for none
    QString sigla;           // that bank's abbreviation and name; empty for none
    QString nomeBanco;
    QString numero;          // nine digits
    QString normalizado;     // the number and its check digits
    bool marcado = true;
    QString codigoBanco() const { return nib.left(4); }
};

struct CreationOutcome {
    bool ok = false;
    QString message;
    MessageKind kind = MessageKind::Information;
};

class AuthorisationCreation {
public:
    // The right the window needs: alter on "Condominio".
    static QString rightsKey() { return QStringLiteral("Condominio"); }

    // The creditor identification the authorisations are computed from:
    // one to six digits. Anything else refuses the window with "A
    // identificação do condomínio como credor no SIBS deve ser composta por
    // 6 algarismos!" (0 when it passes).
    static int checkCredor(const QString& idCredor);

    // GetBancos: the banks in code order.
    static std::vector<CreditInstitution> bancos(db::Database& db);

    // GetDadosDevedores: the owners of the condominium's fractions who pay
    // by direct debit (Referencia "3"), have a NIB and have no authorisation
    // in any condominium, each once, ticked. They are numbered on from the
    // settings' last number (NumeroUltimaAutorizacao), the numbers of the
    // condominium's authorisations skipped.
    static std::vector<ProposedAdc> propostas(db::Database& db, const QString& condominio, const QString& idCredor,
                                              const std::vector<CreditInstitution>& bancos);

    // The authorisations of ticked rows whose NIB starts with each bank's
    // code, by bank.
    static std::vector<int> contadores(const std::vector<CreditInstitution>& bancos,
                                       const std::vector<ProposedAdc>& rows);
    // ResumoBancos: the banks with authorisations as "<Banco><Codigo>..."
    // "</Codigo><Sigla>...</UltimoFicheiro></Banco>", one after the other.
    static QString resumoBancos(const std::vector<CreditInstitution>& bancos, const std::vector<ProposedAdc>& rows);

    // A number typed in the row editor: blank is refused ("O número da
    // autorização atribuído a este cliente não pode ser vazio."), fewer than
    // nine digits are zero-padded; the row's normalised number follows.
    // Returns the refusal's text id, 0 when the row took the number.
    static int mudaNumero(ProposedAdc& row, const QString& typed, const QString& idCredor);

    // GravarAutorizacoes: the ticked rows become authorisations "Em espera"
    // of the condominium and the settings' last number becomes the highest
    // number written, in one transaction. A number already used in the
    // condominium, or twice among the rows, refuses the whole writing
    // ("Já existe uma ADC com o número ..."), as does the condominium or a
    // payer deleted since the rows were read ("Condomínio inexistente!",
    // "Pagador inexistente!"); a failure of the engine is thrown, nothing
    // written. Done: "Autorizações criadas". Refused first,
    // nothing written, for a user without the right the window needs.
    static CreationOutcome grava(Session& session, const QString& condominio, const std::vector<ProposedAdc>& rows);
};

} // namespace lumiro::banking
