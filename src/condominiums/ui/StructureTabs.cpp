/*
 * Builds the zones and fractions tabs' toolbar commands and two RecordOpener instances, then wires
 * the grids, their sort requests and the zone filter to the refill methods. show() sets code_,
 * which every refill and every opened window reads; until it holds a code, both window factories
 * return nullptr. Closing a zone window refills the filter's zone list, and closing a fraction
 * window refills the fraction totals and the zones grid. setToolbars stores the lock flag that
 * applyRights reads, so the buttons' rights are reapplied on each call.
 */
#include "StructureTabs.h"

#include "condominiums/CondominiumTabs.h"
#include "core/TextIds.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/Leaving.h"
#include "core/ui/MessageBox.h"
#include "core/ui/Toolbars.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolBar>

namespace lumiro::condominiums::ui {

StructureTabs::StructureTabs(QWidget* record, Session& session, lumiro::ui::WindowRegistry* registry,
                             CondominiumControls& c)
    : QObject(record)
    , record_(record)
    , session_(session)
    , registry_(registry)
    , c_(c)
{
    const QStringList captions{session.text(txt::Inserir), session.text(txt::Alterar), session.text(txt::Eliminar)};
    zoneCommands_ = lumiro::ui::addCommands(c_.manutZonas, captions,
                                            {QStringLiteral("InserirZona"), QStringLiteral("AlterarZona"),
                                             QStringLiteral("EliminarZona")});
    fractionCommands_ = lumiro::ui::addCommands(c_.manutFraccoes, captions,
                                                {QStringLiteral("InserirFraccao"), QStringLiteral("AlterarFraccao"),
                                                 QStringLiteral("EliminarFraccao")});
    // Commands start disabled until setToolbars applies the rights rows read below.
    for (QAction* a : zoneCommands_)
        a->setEnabled(false);
    for (QAction* a : fractionCommands_)
        a->setEnabled(false);

    // An empty optional from either read is treated as no rights: applyRights then disables all
    // three of that toolbar's commands.
    lumiro::ui::runAction(record_, session_, QStringLiteral("800"), [&] {
        zoneRights_ = rights::readRow(session.db(), session.userCode, QStringLiteral("Zona"));
        fractionRights_ = rights::readRow(session.db(), session.userCode, QStringLiteral("Fraccao"));
    });
    // Each missing rights row gives its own warning, so with both missing the user sees two.
    for (const auto* row : {&zoneRights_, &fractionRights_})
        if (!*row)
            lumiro::ui::mostraMensagem(record_, session.text(txt::RegistoInexistente), MessageKind::Warning,
                                       session.languageOffset);

    using lumiro::ui::RecordOpener;
    // The zone window gets the record's address text, proposed for a new zone, and the zone keys
    // ordered by the grid's current sort column, so browsing follows the order the grid shows.
    zones_ = new RecordOpener(
        record, session,
        {.grid = c_.zonas,
         .consultKey = QStringLiteral("Zona"),
         .openLocation = QStringLiteral("ERR0840"),
         .reselect = RecordOpener::Reselect::KeepRow,
         .refresh = [this] { showZones(); },
         .create = [this](records::Mode mode, const QStringList&, const QString& key) -> lumiro::ui::RecordWindow* {
             // No condominium shown yet, or a blank code: no window is created.
             if (code_.isEmpty())
                 return nullptr;
             const auto order = ZoneRecord::orderOfGridColumn(c_.zonas->sortColumn());
             return new ZoneWindow(session_, mode,
                                   {code_, c_.morada->toPlainText(), ZoneRecord::browseKeys(session_.db(), code_, order),
                                    key.toLongLong()});
         },
         .closed = [this] { fillFilter(); }});
    // Unlike the zone window, the fraction window takes the key list the opener passes in rather
    // than reading one here by sort order.
    fractions_ = new RecordOpener(
        record, session,
        {.grid = c_.fraccoes,
         .consultKey = QStringLiteral("Fraccao"),
         .openLocation = QStringLiteral("ERR0739"),
         .disablesOwner = true,
         .refresh = [this] { showFractions(); },
         .create = [this](records::Mode mode, const QStringList& keys, const QString& key) -> lumiro::ui::RecordWindow* {
             if (code_.isEmpty())
                 return nullptr;
             return new FractionWindow(session_, registry_, mode, {code_, keys, key});
         },
         .closed = [this] {
             // After a fraction window closes, the fraction totals labels and the zones grid with
             // its totals are refilled.
             showFractionTotals();
             showZones();
         }});
    // Indexed by Command: Inserir 0 is Insert, Alterar 1 is Alter, Eliminar 2 is Delete, matching
    // the caption order given to addCommands.
    const records::Mode modes[] = {records::Mode::Insert, records::Mode::Alter, records::Mode::Delete};
    for (int i = Inserir; i <= Eliminar; ++i) {
        // Each lambda captures its mode by value, so nothing depends on i after the loop.
        connect(zoneCommands_[std::size_t(i)], &QAction::triggered, this, [this, m = modes[i]] { openZone(m); });
        connect(fractionCommands_[std::size_t(i)], &QAction::triggered, this, [this, m = modes[i]] { openFraction(m); });
    }
    // A sort request refills the grid by querying again with the new sortColumn rather than
    // sorting the rows already shown.
    connect(c_.zonas, &lumiro::ui::DataGrid::sortRequested, this, &StructureTabs::showZones);
    connect(c_.fraccoes, &lumiro::ui::DataGrid::sortRequested, this, &StructureTabs::showFractions);
    connect(c_.zonas, &lumiro::ui::DataGrid::rowActivated, zones_, &RecordOpener::consult);
    connect(c_.fraccoes, &lumiro::ui::DataGrid::rowActivated, fractions_, &RecordOpener::consult);
    // Choosing an entry or pressing Enter in the editable box refilters the fractions by the box's
    // current text.
    connect(c_.filtroZona, qOverload<int>(&QComboBox::activated), this, &StructureTabs::showFractions);
    connect(c_.filtroZona->lineEdit(), &QLineEdit::returnPressed, this, &StructureTabs::showFractions);
    c_.filtroZona->installEventFilter(this);
    // The zones again as the box is entered (not as its own list closes).
    lumiro::ui::onFocusIn(c_.filtroZona, [this] { fillFilter(); });
}

bool StructureTabs::eventFilter(QObject* watched, QEvent* event)
{
    // A Backspace reaching the box clears the whole filter at once instead of deleting one
    // character, and the key is consumed.
    if (watched == c_.filtroZona && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace) {
        // Backspace clears the choice: every zone again.
        c_.filtroZona->setCurrentIndex(-1);
        // Clearing the index alone would leave typed text, which showFractions would still read as
        // the filter.
        c_.filtroZona->clearEditText();
        showFractions();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void StructureTabs::show(const QString& code)
{
    // Trimmed once here because every query and window below uses code_ as it stands.
    code_ = code.trimmed();
    // Cleared before showFractions reads it, so a new condominium starts unfiltered; fillFilter
    // runs last and writes this empty text back.
    c_.filtroZona->clearEditText();
    showZones();
    showFractions();
    fillFilter();
}

void StructureTabs::showZones()
{
    lumiro::ui::runAction(record_, session_, QStringLiteral("805"), [&] {
        const GridRows zones = CondominiumTabs::zones(session_.db(), code_, c_.zonas->sortColumn());
        const CondominiumTabs::ZoneTotals totals = CondominiumTabs::zoneTotals(zones);
        // The selected row index is kept across the refill, so after a sort it may point at a
        // different zone; with nothing selected (-1) no row is selected.
        const int row = c_.zonas->currentRow();
        c_.zonas->setRows(zones);
        if (row >= 0)
            c_.zonas->selectRow(row);
        c_.nZonas->setText(QString::number(totals.zonas));
        c_.area->setText(totals.area);
        c_.permilagemAux1->setText(totals.permilagemAux1);
        c_.permilagemAux2->setText(totals.permilagemAux2);
        c_.saldoCorrente->setText(totals.saldoCorrente);
        c_.saldoFR->setText(totals.saldoFR);
    });
}

void StructureTabs::showFractions()
{
    lumiro::ui::runAction(record_, session_, QStringLiteral("806"), [&] {
        db::Database& db = session_.db();
        // The filter's text is turned into a zone here; the fractions query then takes that result
        // as given.
        const auto zone = CondominiumTabs::zoneOfFilter(db, code_, c_.filtroZona->currentText());
        c_.fraccoes->setRows(CondominiumTabs::fractions(db, code_, zone, c_.fraccoes->sortColumn()));
    });
}

void StructureTabs::fillFilter()
{
    // The typed text is saved first because clear() would lose it; the blocker keeps the rebuild
    // from emitting the box's signals, and no entry is selected so the text stays as typed.
    lumiro::ui::runAction(record_, session_, QStringLiteral("808"), [&] {
        const QString text = c_.filtroZona->currentText();
        const QSignalBlocker block(c_.filtroZona);
        c_.filtroZona->clear();
        c_.filtroZona->addItems(CondominiumTabs::zoneFilterEntries(session_.db(), code_));
        c_.filtroZona->setCurrentIndex(-1);
        c_.filtroZona->setEditText(text);
    });
}

void StructureTabs::applyRights(const std::vector<QAction*>& commands, const std::optional<rights::RightsRow>& row)
{
    // Alterar ignores the lock: with locked true and a row granting all three, only Alterar is
    // enabled, since an active condominium's structure may be altered but not inserted into or
    // deleted from. The vector must hold three actions, indexed by Command.
    commands[Inserir]->setEnabled(row && row->inserir && !locked_);
    commands[Alterar]->setEnabled(row && row->alterar);
    commands[Eliminar]->setEnabled(row && row->eliminar && !locked_);
}

void StructureTabs::setToolbars(bool shown, bool locked)
{
    // Stored before applyRights reads it.
    locked_ = locked;
    c_.manutZonas->setVisible(shown);
    c_.manutFraccoes->setVisible(shown);
    applyRights(zoneCommands_, zoneRights_);
    applyRights(fractionCommands_, fractionRights_);
}

void StructureTabs::showFractionTotals()
{
    lumiro::ui::runAction(record_, session_, QStringLiteral("1272"), [&] {
        const FractionRecord::Totals totals = FractionRecord::totals(session_.db(), code_);
        c_.nFraccoes->setText(totals.nFraccoes);
        c_.permilagem->setText(totals.permilagem);
    });
}

} // namespace lumiro::condominiums::ui
