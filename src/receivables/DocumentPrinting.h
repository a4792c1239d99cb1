#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// What is printed, in which order and in how many named copies, when the
// receiving window prints after a save and when the document print dialog
// prints: plans of print jobs, each one named copy of one document, which
// the windows hand to the printer in order.
namespace lumiro::receivables {

enum class Documento { Aviso, Recibo, Credito };

// One print job: copy `via` (1, 2, ...) of one document. A notices' copy
// printed grouped holds every notice of its keys; otherwise one key.
struct Trabalho {
    Documento documento = Documento::Recibo;
    std::vector<std::int64_t> chaves;
    int via = 1;
    // Printing this copy first opens the cash drawer (a receipt printed
    // after its save).
    bool abreGaveta = false;
    bool operator==(const Trabalho&) const = default;
};

// The printing after a save: the credit note saved with "Imprimir" in
// `viasCreditos` copies, then each receipt printed, in the order written,
// in `viasRecibos` copies, each receipt copy opening the drawer first.
// Copies below 1 print nothing.
std::vector<Trabalho> impressaoAposGravar(std::optional<std::int64_t> nota, const std::vector<std::int64_t>& recibos,
                                          int viasCreditos, int viasRecibos);

// What the document print dialog prints, by the kind its opener names:
// 1 the notice window's notice, 2 the receipt window's receipt, 3 the
// credit window's credit, 4 the notices marked in the notices ledger, 5 the
// credits marked in the credits register, 6 the receipts marked in the
// receipts register. Any other kind prints nothing.
struct TipoImpressao {
    int tipo = 0;
    std::optional<Documento> documento; // none: nothing is printed
    int titulo = 0;                     // the dialog's caption (text id)
    QString viasSetting;                // the settings row's copies: NViasAvisos, NViasRecibos or NViasCreditos
};
// Kinds 0, 3 and 5 take the credits' caption and copies (0 printing
// nothing); 1 and 4 the notices'; 2 and 6 the receipts'; any other kind the
// dialog's own caption and no copies setting.
TipoImpressao tipoImpressao(int tipo);

// The items of the copies list, in order: "1", "2", "3", "4", "0".
QStringList itensVias();
// The item preselected for the copies setting as stored: 1 to 4 theirs, an
// empty (Null) setting "1", 0 or anything else none (-1).
int viasPreseleccionadas(const std::optional<int>& setting);

// The jobs of the dialog's printing: kind `tipo`, the keys in their order,
// `vias` copies (0 nothing). Notices: with `agruparAviso` each copy is one
// job holding every notice; without it every notice's first copy comes
// before any second copy. Receipts and credits: each document's copies
// together, document after document.
std::vector<Trabalho> impressaoDoDialogo(int tipo, const std::vector<std::int64_t>& chaves, int vias, bool agruparAviso);

} // namespace lumiro::receivables

namespace lumiro::windows {

// The document print dialog ("frmImpDoc"): the kind of documents to print
// (1 to 6, as receivables::tipoImpressao says), their keys in the order they
// print, and for notices the condominium they belong to.
struct ImpDoc {
    static QString name() { return QStringLiteral("frmImpDoc"); }
    int tipo = 0;
    std::vector<std::int64_t> chaves{};
    QString condominio{};
};

} // namespace lumiro::windows
