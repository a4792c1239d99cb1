#pragma once

#include "banking/Choices.h"
#include "core/EstadoCondominio.h"
#include "core/Money.h"
#include "core/db/Database.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace lumiro {
class SetupRow;
}

// What the receiving window ("frmRecebimentos") lets the user choose before
// the open notices and credits are listed: per fraction, a condominium, one
// of its fractions and optionally one of the fraction's payers; per payer, a
// payer and optionally one of the active condominiums where the payer owns or
// rents a fraction. Also the payer's usual payment data and the bank
// accounts the receipt's movement may go to. Payers are named by key, never
// by the text of an entry.
namespace lumiro::receivables {

enum class ModoRecebimento { PorFraccao = 1, PorCondomino = 2 };
// The mode a window request names: "fraccao" or "condomino"; none otherwise.
std::optional<ModoRecebimento> modoDoPedido(const QString& mode);
QString nomeDoModo(ModoRecebimento modo);

// Why a payer is offered for a fraction: its owner, its tenant, or a former
// payer who still owes on it.
enum class PapelPagador { Proprietario, Inquilino, Antigo };

struct PagadorEscolhido {
    std::int64_t codPagador = 0;
    QString nome;
    PapelPagador papel = PapelPagador::Proprietario;
    // "<name> - Proprietario", " - Inquilino" or " - Antigo".
    QString texto(int languageOffset) const;
    bool operator==(const PagadorEscolhido&) const = default;
};

// A fraction of the condominium chosen.
struct FraccaoEscolha {
    QString codigo; // as stored, right-justified to 4
    QString nome;
    QString item() const { return codigo.trimmed() + QStringLiteral(" - ") + nome; }
};

// The choice as it stands: what the window's lists hold once confirmed.
struct EscolhaRecebimento {
    ModoRecebimento modo = ModoRecebimento::PorFraccao;
    QString condominio;                     // its code; empty when none is chosen
    QString fraccao;                        // mode 1: the fraction's stored code
    std::optional<PagadorEscolhido> pagador; // mode 1: the entry chosen; mode 2: the payer
    QStringList condominiosListados;        // the condominiums of the notices listed, in order
};

// The payment data of the receipt being made.
struct DadosPagamento {
    int forma = -1; // FormaPagamento position; -1 none chosen
    QString banco;
    QString nConta;
    QString nDocumento;
    bool operator==(const DadosPagamento&) const = default;
};

// A fraction a payer owns or rents, in any condominium.
struct FraccaoDoPagador {
    QString condominio;
    QString nomeCondominio;
    FraccaoEscolha fraccao;
    PapelPagador papel = PapelPagador::Proprietario;
    // "<condominium> - <name> / <fraction> - <name>": one entry per fraction.
    QString item() const;
};

// A payer's usual payment data: the form (a FormaPagamento position),
// bank and account.
struct DadosBancarios {
    int forma = -1;
    QString banco;
    QString nConta;
};

// The balance of the chosen account as the window shows it: "-12,40" as a
// warning when negative, "0,00" when no account is chosen.
struct SaldoMostrado {
    QString texto;
    bool negativo = false;
};

class ReceivingSelection {
public:
    // The condominiums offered per fraction: the active ones.
    static std::vector<estados::ActiveCondominium> condominios(db::Database& db);
    // A condominium's fractions, by code.
    static std::vector<FraccaoEscolha> fraccoes(db::Database& db, const QString& codCondominio);
    // The fraction a typed text names (a bare code, cut to 4 and
    // right-justified, or the list's "code - name"); none when the
    // condominium has no such fraction.
    static std::optional<FraccaoEscolha> fraccao(db::Database& db, const QString& codCondominio,
                                                 const QString& texto);
    // The stored code such a text names, whether or not it is stored; empty
    // for a text without one.
    static QString codigoFraccao(const QString& texto);
    // The fractions a payer owns or rents in a condominium, by code.
    static std::vector<FraccaoEscolha> fraccoesDoPagador(db::Database& db, const QString& codCondominio,
                                                         std::int64_t codPagador);
    // The payers of a fraction: its owner, its tenant, then every other payer
    // who still owes on one of its notices, by payer code. Codes that name
    // no payer are left out.
    static std::vector<PagadorEscolhido> pagadoresDaFraccao(db::Database& db, const QString& codCondominio,
                                                            const QString& codFraccao);

    // The payers offered per payer: every payer by name (key and name).
    static std::vector<banking::KeyedChoice> pagadores(db::Database& db);
    // The payers of a typed name (the trimmed text, compared as names are),
    // by code: none, one, or several who share it.
    static std::vector<std::int64_t> pagadoresDeNome(db::Database& db, const QString& nome);
    // The payers whose account number is `nConta` (compared trimmed), by
    // code; none for a blank account.
    static std::vector<banking::KeyedChoice> pagadoresDaConta(db::Database& db, const QString& nConta);
    // Every fraction the payer owns or rents, by condominium and fraction
    // code, with the payer's role in it (owner first when both).
    static std::vector<FraccaoDoPagador> fraccoesDoPagador(db::Database& db, std::int64_t codPagador);
    // The active condominiums where the payer owns or rents a fraction, each
    // once, by code.
    static std::vector<estados::ActiveCondominium> condominiosDoPagador(db::Database& db, std::int64_t codPagador);

    // The payer's usual payment data; none when the payer is unknown or pays
    // in cash by default (no bank data to offer).
    static std::optional<DadosBancarios> dadosBancariosPagador(db::Database& db, std::int64_t codPagador);
    // The payment data after a payer is chosen. While the cheque reader
    // filled the boxes nothing changes. Per fraction the form is cleared and
    // then takes the payer's, bank and account too; without data the bank
    // boxes stay. Per payer, the payer's data replace form, bank and
    // account; without data bank and account are emptied and the form stays.
    static DadosPagamento aplicaDadosPagador(ModoRecebimento modo, const DadosPagamento& actual, bool leitorCheques,
                                             const std::optional<DadosBancarios>& dados);

    // The accounts the movement may go to for the choice: the condominium
    // chosen (mode 1 its condominium, mode 2 the one of the second list)
    // with its principal account; without one, the accounts of the
    // condominiums listed, or every account when none is listed.
    static banking::Choices::ContasDoMovimento contas(db::Database& db, const EscolhaRecebimento& escolha);
    // The balance shown for an account; none chosen shows "0,00".
    static SaldoMostrado saldo(db::Database& db, std::optional<std::int64_t> codConta);

    // Whether a receipt paid in the form (a position; -1 none) posts its bank
    // movement by itself, as the settings row says.
    static bool formaLanca(const SetupRow& setup, int forma);
};

} // namespace lumiro::receivables
