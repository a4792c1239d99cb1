/*
 * Holds the payment forms in one static table ordered by position. It converts between a form's
 * position, the letter documents store, and its abbreviation in a movement description. Every
 * lookup reads that one table.
 */
#include "FormaPagamento.h"

#include "core/TextIds.h"

namespace lumiro::banking {

const std::array<FormaPagamento, kFormasPagamento>& formasPagamento()
{
    // Entries must stay in the order of their posicao values: formaNaPosicao indexes the array by
    // position, while posicaoDaLetra returns the entry's own posicao.
    static const std::array<FormaPagamento, kFormasPagamento> formas{{
        {forma::Numerario, txt::Numerario, QStringLiteral("D"), QStringLiteral("N"), QStringLiteral("N")},
        {forma::Cheque, txt::Cheque, QStringLiteral("C"), QStringLiteral("Ch"), QStringLiteral("C")},
        {forma::Transferencia, txt::Transferencia, QStringLiteral("T"), QStringLiteral("T"), QStringLiteral("T")},
        {forma::Multibanco, txt::Multibanco, QStringLiteral("L"), QStringLiteral("MB"), QStringLiteral("M")},
        {forma::DebitoDirecto, txt::DebitoDirecto, QStringLiteral("S"), QStringLiteral("DD"), QStringLiteral("DD")},
        {forma::Outra, txt::Outra, QStringLiteral("O"), QStringLiteral("O"), QStringLiteral("O")},
        // CTT shares Multibanco's posting switch.
        {forma::CTT, txt::CTT, QStringLiteral("B"), QStringLiteral("CTT"), QStringLiteral("M")},
    }};
    return formas;
}

const FormaPagamento* formaNaPosicao(int posicao)
{
    // Position -1, meaning no form chosen, and any position of 7 or more both give nullptr.
    if (posicao < 0 || posicao >= kFormasPagamento)
        return nullptr;
    return &formasPagamento()[std::size_t(posicao)];
}

std::optional<int> posicaoDaLetra(const QString& letra)
{
    // The letter is trimmed and uppercased, so " s" finds direct debit's "S" and returns 4. The
    // first matching entry wins.
    const QString l = letra.trimmed().toUpper();
    for (const FormaPagamento& f : formasPagamento())
        if (f.letra == l)
            return f.posicao;
    return std::nullopt;
}

QString letraDaPosicao(int posicao)
{
    const FormaPagamento* f = formaNaPosicao(posicao);
    return f ? f->letra : QString();
}

QString abreviaturaMovimento(int posicao, bool contabilistico)
{
    const FormaPagamento* f = formaNaPosicao(posicao);
    if (!f)
        return {};
    // For CTT, the bookkeeping layout gives " -CTT " and the other layout gives "CTT ". Both end
    // in a space.
    return contabilistico ? QStringLiteral(" -") + f->abreviatura + QLatin1Char(' ') : f->abreviatura + QLatin1Char(' ');
}

} // namespace lumiro::banking
