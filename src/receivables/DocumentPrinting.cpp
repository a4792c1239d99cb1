/*
 * Turns a print request into an ordered list of print jobs, each one copy of one document or, for
 * grouped notices, one copy of all of them. After a save, the credit note's copies come first and
 * the receipts' copies follow, and only receipt jobs open the drawer. The dialog path picks the
 * document from the kind through tipoImpressao, then orders notice copies copy by copy and other
 * documents document by document. itensVias and viasPreseleccionadas map a stored copies setting
 * onto a position in the copies list.
 */
#include "DocumentPrinting.h"

#include "core/TextIds.h"

namespace lumiro::receivables {

namespace {

// Each document's copies together, document after document.
void copiasSeguidas(std::vector<Trabalho>& out, Documento documento, const std::vector<std::int64_t>& chaves, int vias,
                    bool abreGaveta)
{
    // With vias below 1 the inner loop never runs, so nothing is added. For example, keys {7, 9}
    // with 2 copies give 7/1, 7/2, 9/1, 9/2.
    for (const std::int64_t chave : chaves)
        for (int via = 1; via <= vias; ++via)
            out.push_back({documento, {chave}, via, abreGaveta});
}

} // namespace

std::vector<Trabalho> impressaoAposGravar(std::optional<std::int64_t> nota, const std::vector<std::int64_t>& recibos,
                                          int viasCreditos, int viasRecibos)
{
    std::vector<Trabalho> out;
    if (nota)
        copiasSeguidas(out, Documento::Credito, {*nota}, viasCreditos, false);
    copiasSeguidas(out, Documento::Recibo, recibos, viasRecibos, true);
    return out;
}

TipoImpressao tipoImpressao(int tipo)
{
    switch (tipo) {
    case 0:
        // Kind 0 keeps the credits' caption and copies setting but names no document, so
        // impressaoDoDialogo prints nothing for it.
        return {tipo, std::nullopt, txt::ImprimirCredito, QStringLiteral("NViasCreditos")};
    case 1:
    case 4:
        return {tipo, Documento::Aviso, txt::ImprimirAviso, QStringLiteral("NViasAvisos")};
    case 2:
    case 6:
        return {tipo, Documento::Recibo, txt::ImprimirRecibo, QStringLiteral("NViasRecibos")};
    case 3:
    case 5:
        return {tipo, Documento::Credito, txt::ImprimirCredito, QStringLiteral("NViasCreditos")};
    default:
        return {tipo, std::nullopt, txt::ImprimirDocumento, QString()};
    }
}

QStringList itensVias()
{
    return {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("0")};
}

int viasPreseleccionadas(const std::optional<int>& setting)
{
    // An unset setting selects index 0, the item "1". A setting of 1 to 4 selects index setting -
    // 1, matching "1" to "4" in itensVias, so 3 selects index 2.
    if (!setting)
        return 0;
    if (*setting >= 1 && *setting <= 4)
        return *setting - 1;
    return -1;
}

std::vector<Trabalho> impressaoDoDialogo(int tipo, const std::vector<std::int64_t>& chaves, int vias, bool agruparAviso)
{
    std::vector<Trabalho> out;
    const std::optional<Documento> documento = tipoImpressao(tipo).documento;
    if (!documento || chaves.empty() || vias < 1)
        return out;
    if (*documento != Documento::Aviso) {
        copiasSeguidas(out, *documento, chaves, vias, false);
        return out;
    }
    // Here the copy number is the outer loop. Keys {5, 8} with 2 copies give 5/1, 8/1, 5/2, 8/2.
    for (int via = 1; via <= vias; ++via) {
        // Grouping applies only to kind 4. Kind 1 with agruparAviso set still prints one job per
        // key.
        if (agruparAviso && tipo == 4) {
            out.push_back({Documento::Aviso, chaves, via, false});
            continue;
        }
        for (const std::int64_t chave : chaves)
            out.push_back({Documento::Aviso, {chave}, via, false});
    }
    return out;
}

} // namespace lumiro::receivables
