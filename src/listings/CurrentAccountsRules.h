#pragma once

#include "core/Money.h"
#include "core/Reading.h"
#include "core/WorkCriteria.h"

#include <QDate>
#include <QString>

#include <optional>

// The rules of the current-account window that hold without a screen: the
// dependent controls of the fractions page, the checks of its date pairs and
// of the exercise box, the amount bounds of the general page, and which
// listing a page prints.
namespace lumiro::listings {

// The fractions page's controls that follow "Listagem" and "Agrupar".
struct FractionsPage {
    int listagem = 0;              // 0 "Conta corrente", 1 "Valores por liquidar", 2 "Valores liquidados", 3 "Extracto C.C.", -1 none
    int tipo = 0;                  // 0 "Resumida", 1 "Detalhada"
    bool tipoEnabled = true;
    int agrupar = 0;               // 0 "Fracção", 1 "Entidade"
    bool agruparEnabled = true;
    bool agruparEntidade = false;  // "Agrupar por condómino"
    bool quebrarVisible = false;   // "Quebrar pág. por condómino"
    bool quebrar = false;
    bool excluirCreditosVisible = true;
    bool excluirCreditos = false;
    bool exclPagPostVisible = true;
    bool exclPagPost = false;

    // "Listagem" chosen (by the user or by code).
    void chooseListagem(int index);
    // "Agrupar" chosen.
    void chooseAgrupar(int index);
    // The page as "Limpar" leaves it.
    static FractionsPage cleared();
};

// A date box of a pair when it is left (core/WorkCriteria.h).
using criteria::checkDatePair;

// The exercise box: "____" is empty (nullopt), a year from 1980 to 2199
// reads, anything else is refused with 10927.
Reading<std::optional<int>> readExercise(const QString& text);

// The amount bounds of the general page: -1 000 000 000 and 1 000 000 000
// when there is none.
struct AmountBounds {
    Money minimo = Money::fromUnits(-1000000000);
    Money maximo = Money::fromUnits(1000000000);
    // A box left: its amount (0: no bound) as the lower or upper bound; a
    // text that is not an amount leaves the bound and is refused (the box
    // then shows "0").
    bool leave(const QString& text, bool lower);
    static AmountBounds none() { return {}; }
};

// The listings of the window, by page and choice.
enum class CurrentAccountListing {
    ContaCorrenteFraccoes,
    ExtractoCC,
    ContaCorrenteExclPagPost,
    ValoresExclPagPost,
    ContaCorrenteProcessamentos,
    ContaCorrenteCondomino,
    RecebimentosCondomino,
    ContaCorrenteTerceiros,
    ContaCorrenteCondominios,
    ValoresPorLiquidar,
    AntiguidadeDividas,
};

// What "Imprimir" runs on `page`: `listagem` is the page's "Listagem" where
// it has one, `exclPagPost` the fractions page's "Excluir pag. posteriores"
// (Enter in the fractions page's "Tipo" runs the listing of false).
CurrentAccountListing listingOfPage(int page, int listagem, bool exclPagPost);

} // namespace lumiro::listings
