#include "StructureTabs.h"

#include "condominiums/CondominiumTabs.h"
#include "core/TextIds.h"
#include "core/ui/ErrorReporter.h"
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
    for (QAction* a : zoneCommands_)
        a->setEnabled(false);
    for (QAction* a : fractionCommands_)
        a->setEnabled(false);

    try {
        zoneRights_ = rights::readRow(session.db(), session.userCode, QStringLiteral("Zona"));
        fractionRights_ = rights::readRow(session.db(), session.userCode, QStringLiteral("Fraccao"));
    } catch (const std::exception& e) {
        lumiro::ui::trataErro(record_, session_, QStringLiteral("800"), e);
    }
    for (const auto* row : {&zoneRights_, &fractionRights_})
        if (!*row)
            lumiro::ui::mostraMensagem(record_, session.text(txt::RegistoInexistente), MessageKind::Warning,
                                       session.languageOffset);

    connect(zoneCommands_[Inserir], &QAction::triggered, this, [this] { openZone(records::Mode::Insert); });
    connect(zoneCommands_[Alterar], &QAction::triggered, this, [this] { openZone(records::Mode::Alter); });
    connect(zoneCommands_[Eliminar], &QAction::triggered, this, [this] { openZone(records::Mode::Delete); });
    connect(fractionCommands_[Inserir], &QAction::triggered, this, [this] { openFraction(records::Mode::Insert); });
    connect(fractionCommands_[Alterar], &QAction::triggered, this, [this] { openFraction(records::Mode::Alter); });
    connect(fractionCommands_[Eliminar], &QAction::triggered, this, [this] { openFraction(records::Mode::Delete); });
    connect(c_.zonas, &lumiro::ui::DataGrid::sortRequested, this, &StructureTabs::showZones);
    connect(c_.fraccoes, &lumiro::ui::DataGrid::sortRequested, this, &StructureTabs::showFractions);
    connect(c_.zonas, &lumiro::ui::DataGrid::rowActivated, this, [this](int row) {
        if (c_.zonas->keyAt(row).isEmpty() || !consultAllowed(QStringLiteral("Zona")))
            return;
        c_.zonas->selectRow(row);
        openZone(records::Mode::Consult);
    });
    connect(c_.fraccoes, &lumiro::ui::DataGrid::rowActivated, this, [this](int row) {
        if (c_.fraccoes->keyAt(row).isEmpty() || !consultAllowed(QStringLiteral("Fraccao")))
            return;
        c_.fraccoes->selectRow(row);
        openFraction(records::Mode::Consult);
    });
    connect(c_.filtroZona, qOverload<int>(&QComboBox::activated), this, &StructureTabs::showFractions);
    connect(c_.filtroZona->lineEdit(), &QLineEdit::returnPressed, this, &StructureTabs::showFractions);
    c_.filtroZona->installEventFilter(this);
}

StructureTabs::~StructureTabs()
{
    if (zoneWindow_)
        delete zoneWindow_.data();
    if (fractionWindow_)
        delete fractionWindow_.data();
}

bool StructureTabs::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == c_.filtroZona) {
        if (event->type() == QEvent::FocusIn) {
            fillFilter();
        } else if (event->type() == QEvent::KeyPress
                   && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace) {
            // Backspace clears the choice: every zone again.
            c_.filtroZona->setCurrentIndex(-1);
            c_.filtroZona->clearEditText();
            showFractions();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool StructureTabs::consultAllowed(const QString& key)
{
    QStringList warnings;
    const int allowed = rights::permissaoConsulta(session_, key, &warnings);
    for (const QString& w : warnings)
        lumiro::ui::mostraMensagem(record_, w, MessageKind::Warning, session_.languageOffset);
    return allowed == 1;
}

void StructureTabs::show(const QString& code)
{
    code_ = code.trimmed();
    c_.filtroZona->clearEditText();
    showZones();
    showFractions();
    fillFilter();
}

void StructureTabs::showZones()
{
    try {
        const GridRows zones = CondominiumTabs::zones(session_.db(), code_, c_.zonas->sortColumn());
        const CondominiumTabs::ZoneTotals totals = CondominiumTabs::zoneTotals(zones);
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
    } catch (const std::exception& e) {
        lumiro::ui::trataErro(record_, session_, QStringLiteral("805"), e);
    }
}

void StructureTabs::showFractions()
{
    try {
        db::Database& db = session_.db();
        const auto zone = CondominiumTabs::zoneOfFilter(db, code_, c_.filtroZona->currentText());
        c_.fraccoes->setRows(CondominiumTabs::fractions(db, code_, zone, c_.fraccoes->sortColumn()));
    } catch (const std::exception& e) {
        lumiro::ui::trataErro(record_, session_, QStringLiteral("806"), e);
    }
}

void StructureTabs::fillFilter()
{
    try {
        const QString text = c_.filtroZona->currentText();
        const QSignalBlocker block(c_.filtroZona);
        c_.filtroZona->clear();
        c_.filtroZona->addItems(CondominiumTabs::zoneFilterEntries(session_.db(), code_));
        c_.filtroZona->setCurrentIndex(-1);
        c_.filtroZona->setEditText(text);
    } catch (const std::exception& e) {
        lumiro::ui::trataErro(record_, session_, QStringLiteral("808"), e);
    }
}

void StructureTabs::applyRights(const std::vector<QAction*>& commands, const std::optional<rights::RightsRow>& row)
{
    commands[Inserir]->setEnabled(row && row->inserir && !locked_);
    commands[Alterar]->setEnabled(row && row->alterar);
    commands[Eliminar]->setEnabled(row && row->eliminar && !locked_);
}

void StructureTabs::setToolbars(bool shown, bool locked)
{
    locked_ = locked;
    c_.manutZonas->setVisible(shown);
    c_.manutFraccoes->setVisible(shown);
    applyRights(zoneCommands_, zoneRights_);
    applyRights(fractionCommands_, fractionRights_);
}

void StructureTabs::openZone(records::Mode mode)
{
    if (zoneWindow_ || code_.isEmpty())
        return;
    const QString key = c_.zonas->currentKey();
    if (mode != records::Mode::Insert && key.isEmpty())
        return;
    try {
        ZoneWindow::Opening o{code_, c_.morada->toPlainText(),
                              ZoneRecord::browseKeys(session_.db(), code_,
                                                     ZoneRecord::orderOfGridColumn(c_.zonas->sortColumn())),
                              key.toLongLong()};
        zoneWindow_ = new ZoneWindow(session_, mode, o);
    } catch (const std::exception& e) {
        lumiro::ui::trataErro(record_, session_, QStringLiteral("ERR0840"), e);
        return;
    }
    zoneWindow_->setAttribute(Qt::WA_DeleteOnClose, true);
    zoneWindow_->setWindowModality(Qt::ApplicationModal);
    connect(zoneWindow_, &ZoneWindow::changed, this, &StructureTabs::showZones);
    connect(zoneWindow_, &ZoneWindow::closed, this, [this] {
        showZones();
        fillFilter();
    });
    zoneWindow_->show();
    zoneWindow_->raise();
    zoneWindow_->activateWindow();
}

void StructureTabs::openFraction(records::Mode mode)
{
    if (fractionWindow_ || code_.isEmpty())
        return;
    const QString key = c_.fraccoes->currentKey();
    if (mode != records::Mode::Insert && key.isEmpty())
        return;
    const int row = c_.fraccoes->currentRow();
    // The record browses what the grid's query finds now.
    showFractions();
    if (!key.isEmpty())
        c_.fraccoes->selectRow(c_.fraccoes->rowOfKey(key));
    QStringList keys;
    for (int r = 0; r < c_.fraccoes->rowCount(); ++r)
        keys << c_.fraccoes->keyAt(r);
    try {
        fractionWindow_ = new FractionWindow(session_, registry_, mode, {code_, keys, key});
    } catch (const std::exception& e) {
        lumiro::ui::trataErro(record_, session_, QStringLiteral("ERR0739"), e);
        return;
    }
    fractionWindow_->setAttribute(Qt::WA_DeleteOnClose, true);
    fractionWindow_->setWindowModality(Qt::ApplicationModal);
    const bool inserting = mode == records::Mode::Insert;
    connect(fractionWindow_, &FractionWindow::saved, this, &StructureTabs::showFractions);
    connect(fractionWindow_, &FractionWindow::closed, this, [this, inserting, row] { fractionClosed(inserting, row); });
    record_->setEnabled(false);
    fractionWindow_->show();
    fractionWindow_->raise();
    fractionWindow_->activateWindow();
}

void StructureTabs::fractionClosed(bool inserting, int row)
{
    record_->setEnabled(true);
    try {
        const FractionRecord::Totals totals = FractionRecord::totals(session_.db(), code_);
        c_.nFraccoes->setText(totals.nFraccoes);
        c_.permilagem->setText(totals.permilagem);
    } catch (const std::exception& e) {
        lumiro::ui::trataErro(record_, session_, QStringLiteral("1272"), e);
    }
    showFractions();
    showZones();
    if (c_.fraccoes->rowCount() == 0)
        return;
    if (inserting)
        c_.fraccoes->selectRow(0);
    else if (row >= 0)
        c_.fraccoes->selectRow(row < c_.fraccoes->rowCount() ? row : row - 1);
}

} // namespace lumiro::condominiums::ui
