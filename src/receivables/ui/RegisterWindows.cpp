// The registers of receipts and of credits on the document register's frame.
#include "receivables/CreditRecord.h"
#include "receivables/CreditRegister.h"
#include "receivables/ReceiptRecord.h"
#include "receivables/ReceiptRegister.h"
#include "receivables/ui/DocumentRegisterWindow.h"

#include "core/TextIds.h"

namespace lumiro::receivables::ui {

// Receipts register: rows come from receiptRegisterQuery with the filter's condominium, payer and
// date range. The payer list holds those with receipts. A record opens with windows::Recibo built
// from the key alone, ignoring the condominium argument.
DocumentRegisterWindow::Setup receiptRegisterSetup()
{
    DocumentRegisterWindow::Setup s;
    s.objectName = QStringLiteral("frmRecibos");
    s.caption = txt::Recibos;
    s.columns = &receiptRegister();
    s.query = [](const DocumentRegisterWindow::Filtro& f) {
        return receiptRegisterQuery({f.condominio, f.codPagador, f.de, f.ate});
    };
    s.pagadores = &pagadoresComRecibos;
    s.verCaption = txt::VerRecibos;
    s.payerLabel = txt::Condomino;
    s.deLabel = txt::DesdeODia;
    s.ateLabel = txt::Ate_12238;
    // The from-date's Enter behaviour is EmptiesLast, and the until-date's Enter needs a date.
    s.deEnter = lumiro::ui::DateRangeFilter::FirstEnter::EmptiesLast;
    s.ateEnterNeedsDate = true;
    s.rightsKey = QStringLiteral("Recibo");
    s.record = windows::Recibo::name();
    s.recordArguments = [](const QString&, std::int64_t key) { return std::any(windows::Recibo{key}); };
    s.printKind = 6;
    s.noneMarkedText = txt::NaoFoiSeleccionadoNenhumReciboPara;
    s.noCondominiumText = txt::SeleccionarUmCondominio;
    s.listKind = DocumentListKind::Recibos;
    return s;
}

// Credits register: unlike receipts, it allows inserting and refuses a condominium the list does
// not show. It checks alterations through CreditRecord::recusaAlteracao, asks to refresh, and
// opens a record with both the condominium and the key.
DocumentRegisterWindow::Setup creditRegisterSetup()
{
    DocumentRegisterWindow::Setup s;
    s.objectName = QStringLiteral("frmCreditos");
    s.caption = txt::Creditos_10590;
    s.columns = &creditRegister();
    s.query = [](const DocumentRegisterWindow::Filtro& f) {
        return creditRegisterQuery({f.condominio, f.codPagador, f.de, f.ate});
    };
    s.pagadores = &pagadoresDoCondominio;
    s.verCaption = txt::VerCreditos;
    s.payerLabel = txt::Pagador;
    s.deLabel = txt::De_10676;
    s.ateLabel = txt::Ate_10276;
    s.inserir = true;
    s.rightsKey = QStringLiteral("Credito");
    s.record = windows::Credito::name();
    s.recordArguments = [](const QString& condominio, std::int64_t key) {
        return std::any(windows::Credito{condominio, key});
    };
    s.printKind = 5;
    s.noneMarkedText = txt::NaoFoiSeleccionadoNenhumCreditoPara;
    s.noCondominiumText = txt::PorFavorSeleccioneUmCondominio;
    // The condominium must be one the list shows.
    s.unlistedCondominiumText = txt::CondominioInexistente_10446;
    s.alterRefusal = &CreditRecord::recusaAlteracao;
    s.asksRefresh = true;
    s.insertWithoutCondominiumText = txt::CondominioEDePreenchimentoObrigatorio;
    s.listKind = DocumentListKind::Creditos;
    return s;
}

} // namespace lumiro::receivables::ui
