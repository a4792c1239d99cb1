#pragma once

#include "receivables/DocumentListReport.h"

#include "banking/Choices.h"
#include "core/ListColumns.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "core/ui/RegisterFilters.h"

#include <QDate>

#include <any>
#include <functional>
#include <optional>
#include <vector>

class QAction;


namespace lumiro::receivables::ui {

// The registers of receipts and credits: the documents of an active
// condominium by payer (an item by its key, a name typed by its first payer)
// and dates, read at "Ver", a label or Enter in the second date. The record
// commands open the register's record window by name, a double click
// consults it. "Imprimir" hands the marked documents to the document print
// dialog; "Listar" previews the list of the condominium's documents.
class DocumentRegisterWindow : public lumiro::ui::RegisterWindow {
    Q_OBJECT
public:
    enum Command { Inserir = 0, Alterar = 1, Eliminar = 2, Imprimir = 3, Listar = 4 };

    // What the register lists and how.
    struct Filtro {
        QString condominio;
        std::int64_t codPagador = 0;
        QDate de;
        QDate ate;
    };
    struct Setup {
        QString objectName;
        int caption = 0;
        const lists::Columns* columns = nullptr;
        std::function<lists::ListQuery(const Filtro&)> query;
        // The payer box's entries for a condominium.
        std::function<std::vector<banking::KeyedChoice>(db::Database&, const QString&)> pagadores;
        int verCaption = 0;
        int payerLabel = 0;
        int deLabel = 0;
        int ateLabel = 0;
        // Enter in the first date once the order check let it pass; Enter
        // in the last date refuses a box that holds no date (blank included).
        lumiro::ui::DateRangeFilter::FirstEnter deEnter = lumiro::ui::DateRangeFilter::FirstEnter::MovesOn;
        bool ateEnterNeedsDate = false;
        bool inserir = false;       // the register inserts documents
        QString rightsKey;          // the consult right a double click needs
        QString record;             // the record window's name
        // The record's arguments for the register's condominium and a key
        // (0 when inserting).
        std::function<std::any(const QString& condominio, std::int64_t key)> recordArguments;
        int printKind = 0;          // the print dialog's kind
        int noneMarkedText = 0;     // printing with nothing marked
        int noCondominiumText = 0;  // listing or printing without condominium
        // A condominium named that the box's list does not show (0: taken).
        int unlistedCondominiumText = 0;
        // A refusal of the alter command for the current document (0: none).
        std::function<int(db::Database&, std::int64_t key)> alterRefusal;
        // The register asks whether to read the list again after an
        // insertion or alteration; after a deletion it always does.
        bool asksRefresh = false;
        int insertWithoutCondominiumText = 0;
        // "Listar": report 72 of the register's kind, previewed under its
        // caption.
        DocumentListKind listKind = DocumentListKind::Recibos;
    };

    DocumentRegisterWindow(Session& session, lumiro::ui::WindowRegistry* registry,
                           std::optional<rights::RightsRow> rights, Setup setup, QWidget* parent = nullptr);

    // The list by the filters; false when a box refused (its warning shown)
    // or the read failed.
    bool mostrar() { return readList(); }
    void inserir();
    void alterar();
    void eliminar();
    void imprimir();
    // The condominium's documents of the period (report 72), the payer's
    // when an item of the payer box is chosen.
    void listar();

    // A command, or null when the register has none such.
    QAction* command(Command c) const { return commands_[std::size_t(c)]; }
    QAction* verCommand() const { return ver_; }

protected:
    lists::ListQuery query() const override;

private:
    std::int64_t pagadorEscolhido();
    void consultar(int row);
    void abreRegisto(records::Mode mode, const QString& key);

    const Setup setup_;
    std::vector<QAction*> commands_;
    QAction* ver_ = nullptr;
    lumiro::ui::CondominiumFilter* condominio_ = nullptr;
    lumiro::ui::EntryFilter* pagador_ = nullptr;
    lumiro::ui::DateRangeFilter* datas_ = nullptr;
    std::int64_t codPagador_ = 0; // the payer the last read of the filters named
};

} // namespace lumiro::receivables::ui

namespace lumiro::receivables::ui {

// "frmRecibos", "Recibos": the receipts of a condominium (ReceiptRegister);
// "Alterar" and "Eliminar" open "FrmRecibo"; "Imprimir" prints kind 6.
DocumentRegisterWindow::Setup receiptRegisterSetup();
// "frmCreditos", "Créditos": the credits of a condominium (CreditRegister),
// one its list shows ("Condomínio inexistente!" otherwise); "Inserir", "Alterar" (refused for a used credit with fraction and payer)
// and "Eliminar" open "frmCredito"; "Imprimir" prints kind 5.
DocumentRegisterWindow::Setup creditRegisterSetup();

} // namespace lumiro::receivables::ui
