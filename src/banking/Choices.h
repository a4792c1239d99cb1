#pragma once

#include "core/db/Database.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// The entries of the bank windows' lists: condominiums as code, " - ", name;
// accounts as bank, " - ", number with the account's code as item data;
// headings by name with their code.
namespace lumiro::banking {

// The general-use account type ("Conta de uso geral"): its movements belong
// to no one condominium.
constexpr std::int64_t kTipoContaUsoGeral = 4;

struct CondominiumChoice {
    QString code;
    QString text; // "code - name"
};

struct KeyedChoice {
    std::int64_t key = 0;
    QString text;
};

class Choices {
public:
    // The active condominiums, by code.
    static std::vector<CondominiumChoice> condominiosActivos(db::Database& db);
    // Every account, by bank and then number.
    static std::vector<KeyedChoice> contas(db::Database& db);
    // The accounts linked to a condominium, lowest account code first (a
    // link whose account is gone is left out).
    static std::vector<KeyedChoice> contasDoCondominio(db::Database& db, const QString& codCondominio);
    // The accounts linked to any of the condominiums, each once, by account
    // code; every account (by bank and number) for an empty list.
    static std::vector<KeyedChoice> contasDosCondominios(db::Database& db, const QStringList& codigos);
    // The accounts a movement of the condominiums' documents may go to: the
    // accounts linked to any of them (general-use ones left out), each once
    // by account code, then every general-use account by bank and number.
    // An empty list gives the general-use accounts only.
    static std::vector<KeyedChoice> contasParaMovimento(db::Database& db, const QStringList& codigos);
    // The same for one condominium, with the entry of its principal account
    // chosen: the account of its first principal link (by account code),
    // when the list holds it.
    struct ContasDoMovimento {
        std::vector<KeyedChoice> contas;
        std::optional<std::size_t> principal;
    };
    static ContasDoMovimento contasParaMovimento(db::Database& db, const QString& codCondominio);
    // The budget headings, by name.
    static std::vector<KeyedChoice> rubricas(db::Database& db);
    // The heading whose name is the trimmed text; none for a blank text or
    // an unknown name.
    static std::optional<std::int64_t> rubricaDeNome(db::Database& db, const QString& nome);
    // The account types' names, by name.
    static std::vector<KeyedChoice> tiposConta(db::Database& db);
    // The name of the condominium an account's reports name: the first
    // linked to it; none for a general-use account.
    static QString condominioDaConta(db::Database& db, std::int64_t codConta, std::int64_t codTipoConta);

    // The text of an account entry.
    static QString accountText(const QString& banco, const QString& conta);
};

} // namespace lumiro::banking
