/*
 * Keeps the fractions page's dependent controls consistent, reads the exercise and amount boxes,
 * and picks the listing a page prints. chooseListagem resets its flags and then calls
 * chooseAgrupar, so the grouping flags follow the listing. cleared builds a default page through
 * the same calls.
 */
#include "CurrentAccountsRules.h"

#include "core/Dates.h"
#include "core/TextIds.h"
#include "core/Validators.h"

namespace lumiro::listings {

void FractionsPage::chooseListagem(int index)
{
    listagem = index;
    tipoEnabled = true;
    exclPagPostVisible = false;
    exclPagPost = false;
    agruparEnabled = true;
    // Listings 0 to 2 group by fraction and can be regrouped. Listing 3 and -1 force grouping by
    // entity and lock it. Excluding later payments is offered for 0 and 1 only, and excluding
    // credits for every index up to 1, -1 included.
    if (index >= 0 && index <= 2) {
        chooseAgrupar(0);
        exclPagPostVisible = index <= 1;
    } else {
        chooseAgrupar(1);
        agruparEnabled = false;
    }
    excluirCreditosVisible = !(index > 1);
    // The extract is always detailed: tipo becomes 1 and the box is locked.
    if (index == 3) {
        tipoEnabled = false;
        tipo = 1;
    }
    // Both exclusions are cleared on every choice, whatever was ticked before.
    excluirCreditos = false;
    exclPagPost = false;
}

void FractionsPage::chooseAgrupar(int index)
{
    agrupar = index;
    agruparEntidade = index == 1;
    quebrarVisible = agruparEntidade;
}

FractionsPage FractionsPage::cleared()
{
    FractionsPage page;
    page.chooseListagem(0);
    page.tipo = 0;
    page.chooseAgrupar(0);
    page.quebrar = false;
    return page;
}

Reading<std::optional<int>> readExercise(const QString& text)
{
    const QString t = text.trimmed();
    // Blank, or the mask's placeholder of four underscores, reads as no exercise rather than a
    // refusal.
    if (t.isEmpty() || t == QStringLiteral("____"))
        return std::optional<int>();
    bool ok = false;
    const int year = t.toInt(&ok);
    if (!ok || year < 1980 || year >= 2200)
        return Reading<std::optional<int>>::refused(txt::ExercicioInvalido);
    return std::optional<int>(year);
}

bool AmountBounds::leave(const QString& text, bool lower)
{
    const Reading<Money> amount =
        validators::readAmount(text, {.maxLength = 16, .wholeDigits = 12, .decimals = 2, .minusAllowed = true,
                                      .pointIsComma = true});
    if (!amount)
        return false;
    // A value of 0 means no bound, so it restores that side's default. For example, a lower box of
    // 0 sets minimo back to -1 000 000 000.
    const Money none = lower ? AmountBounds().minimo : AmountBounds().maximo;
    (lower ? minimo : maximo) = amount.value() == Money() ? none : amount.value();
    return true;
}

CurrentAccountListing listingOfPage(int page, int listagem, bool exclPagPost)
{
    using L = CurrentAccountListing;
    switch (page) {
    case 0:
        if (listagem == 3)
            return L::ExtractoCC;
        if (!exclPagPost)
            return L::ContaCorrenteFraccoes;
        // With the exclusion ticked, listagem 0 prints the current account without later payments,
        // and any other listagem prints the values without them.
        return listagem == 0 ? L::ContaCorrenteExclPagPost : L::ValoresExclPagPost;
    case 1: return L::ContaCorrenteProcessamentos;
    case 2: return listagem == 2 ? L::RecebimentosCondomino : L::ContaCorrenteCondomino;
    case 3: return L::ContaCorrenteTerceiros;
    case 4: return L::ContaCorrenteCondominios;
    case 5: return L::ValoresPorLiquidar;
    default: return L::AntiguidadeDividas;
    }
}

} // namespace lumiro::listings
