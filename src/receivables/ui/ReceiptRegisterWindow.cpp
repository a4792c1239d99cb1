/*
 * Lists a condominium's receipts, filtered by payer and issue-date range, with a total. From the
 * list a receipt opens in the record window to consult, alter or delete, and marked receipts go to
 * the document print dialog. The condominium box drives the payer list, and the payer and date
 * boxes are checked as they are left. Every listing passes through filtro(), which checks all
 * three again. When a record window closes, the list is re-read with the same filter and the same
 * receipt is made current, and the total follows each listing. Commands stay disabled when their
 * window is not registered or the rights deny them.
 */
#include "ReceiptRegisterWindow.h"

#include "receivables/DocumentPrinting.h"
#include "receivables/ReceivingSelection.h"

#include "core/ComboValidators.h"
#include "core/Dates.h"
#include "core/TextIds.h"
#include "core/ui/ComboValidation.h"
#include "core/ui/CondominiumBox.h"
#include "core/ui/DataGrid.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/Leaving.h"
#include "core/ui/ListGrid.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/MessageBox.h"
#include "core/ui/RecordOpener.h"
#include "core/ui/Toolbars.h"
#include "core/ui/WindowRegistry.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace lumiro::receivables::ui {

namespace {
namespace FILE_LOCAL {
const QString kMaskData = QStringLiteral("##-##-####");
const QString kLocation = QStringLiteral("ERR0910");
const QString kDateLocation = QStringLiteral("509");
} // namespace FILE_LOCAL
} // namespace

using lumiro::ui::named;

ReceiptRegisterWindow::ReceiptRegisterWindow(Session& session, lumiro::ui::WindowRegistry* registry,
                                             std::optional<rights::RightsRow> rights, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , session_(session)
    , registry_(registry)
{
    using namespace lumiro::ui;
    const auto t = [&session](int id) { return session.text(id); };
    setObjectName(QStringLiteral("frmRecibos"));
    setWindowTitle(t(txt::Recibos));

    auto* tarefas = named(new QToolBar(this), QStringLiteral("Tarefas"));
    ver_ = addCommands(tarefas, {t(txt::VerRecibos)}, {QStringLiteral("Ver")}).front();
    ver_->setToolTip(t(txt::VerRecibos));
    auto* manutencao = named(new QToolBar(this), QStringLiteral("Manutencao"));
    commands_ = addCommands(manutencao, {t(txt::Alterar), t(txt::Eliminar), t(txt::Imprimir), t(txt::Listar)},
                            {QStringLiteral("Alterar"), QStringLiteral("Eliminar"), QStringLiteral("Imprimir"),
                             QStringLiteral("Listar")});
    // The record and the print dialog are other windows, which may not be there.
    const bool record = registry_ && registry_->has(windows::Recibo::name());
    // With no rights row, altering and deleting stay off even when the record window exists.
    command(Alterar)->setEnabled(record && rights && rights->alterar);
    command(Eliminar)->setEnabled(record && rights && rights->eliminar);
    command(Imprimir)->setEnabled(registry_ && registry_->has(windows::ImpDoc::name()));
    // The condominium's list of documents is not built yet.
    command(Listar)->setEnabled(false);
    // Only commands that are off for lack of a window, and Listar, get the "unavailable" tooltip.
    // A command denied by rights keeps its normal tooltip.
    for (QAction* a : commands_)
        if (!a->isEnabled() && (a == command(Listar) || a == command(Imprimir) || !record))
            a->setToolTip(WindowRegistry::unavailableText(session.languageOffset));

    auto* filtros = named(new QGroupBox(this), QStringLiteral("fraFiltros"));
    condominio_ = CondominiumBox::create(filtros, session, {}, QStringLiteral("CmbCondominio"));
    pagador_ = named(new QComboBox(filtros), QStringLiteral("cmbPagador"));
    // The combo is editable so a payer can be typed by name, and NoInsert keeps typed names out of
    // the list. It stays disabled until a condominium gives it payers.
    pagador_->setEditable(true);
    pagador_->setInsertPolicy(QComboBox::NoInsert);
    pagador_->setEnabled(false);
    clearsChoiceOnKeys(pagador_, {Qt::Key_Backspace, Qt::Key_Period});
    de_ = named(new MaskedBox(FILE_LOCAL::kMaskData, filtros), QStringLiteral("mkbDtDe"));
    ate_ = named(new MaskedBox(FILE_LOCAL::kMaskData, filtros), QStringLiteral("mkbDtAte"));
    auto* fl = new QGridLayout(filtros);
    fl->addWidget(new QLabel(t(txt::Condominio), filtros), 0, 0);
    fl->addWidget(condominio_->combo(), 0, 1, 1, 3);
    fl->addWidget(new QLabel(t(txt::Condomino), filtros), 1, 0);
    fl->addWidget(pagador_, 1, 1, 1, 3);
    fl->addWidget(new QLabel(t(txt::DesdeODia), filtros), 2, 0);
    fl->addWidget(de_, 2, 1);
    fl->addWidget(new QLabel(t(txt::Ate_12238), filtros), 2, 2);
    fl->addWidget(ate_, 2, 3);

    grid_ = named(new ListGrid(session, receiptRegister(), this), QStringLiteral("Quadro"));
    grid_->setReadLocation(FILE_LOCAL::kLocation);
    grid_->setBlockSize(100);
    headerBand(grid_);
    // The total starts at zero until the first listing.
    valor_ = named(new QLabel(QStringLiteral("0,00"), this), QStringLiteral("LBValor"));
    valor_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* bars = new QHBoxLayout;
    for (QToolBar* b : {tarefas, manutencao})
        bars->addWidget(b);
    bars->addStretch(1);
    auto* totals = new QHBoxLayout;
    totals->addStretch(1);
    totals->addWidget(new QLabel(t(txt::Total), this));
    totals->addWidget(valor_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bars);
    layout->addWidget(filtros);
    layout->addWidget(grid_, 1);
    layout->addLayout(totals);
    resize(760, 560);

    connect(command(Alterar), &QAction::triggered, this, &ReceiptRegisterWindow::alterar);
    connect(command(Eliminar), &QAction::triggered, this, &ReceiptRegisterWindow::eliminar);
    connect(command(Imprimir), &QAction::triggered, this, &ReceiptRegisterWindow::imprimir);
    connect(ver_, &QAction::triggered, this, &ReceiptRegisterWindow::mostrarRecibos);
    // Sorting lists again through filtro(), so the same checks apply as for "Ver".
    connect(grid_, &DataGrid::sortRequested, this, [this] { mostrarRecibos(); });
    connect(grid_, &DataGrid::rowActivated, this, &ReceiptRegisterWindow::consultar);
    // Every outcome of the condominium box refreshes the payers. preenchePagadores() skips the
    // work when the code has not changed.
    connect(condominio_, &CondominiumBox::accepted, this, [this] { preenchePagadores(); });
    connect(condominio_, &CondominiumBox::cleared, this, [this] { preenchePagadores(); });
    connect(condominio_, &CondominiumBox::refused, this, [this] { preenchePagadores(); });
    // Picking a condominium empties the list and the total, so one condominium's receipts never
    // stay shown under another.
    connect(condominio_->combo(), qOverload<int>(&QComboBox::activated), this, [this] {
        grid_->clear();
        mostraTotal();
    });
    onLeave(pagador_, [this] { return pagadorLido(); });
    onLeave(de_, [this] { return dataLida(de_); });
    onLeave(ate_, [this] { return dataLida(ate_); });
    // Pressing Enter in the end date lists at once.
    connect(ate_, &QLineEdit::returnPressed, this, [this] { mostrarRecibos(); });
}

void ReceiptRegisterWindow::preenchePagadores()
{
    // Checked again, the same condominium keeps its payer.
    const QString code = condominio_->code();
    if (!code.isEmpty() && code == pagadoresDe_)
        return;
    pagadoresDe_ = code;
    pagador_->clear();
    // A blank or cleared condominium leaves the payer box empty and disabled.
    pagador_->setEnabled(!code.isEmpty());
    if (code.isEmpty())
        return;
    lumiro::ui::runAction(this, session_, FILE_LOCAL::kLocation, [&] {
        // Each item carries its payer key as data, which pagadorEscolhido() returns when the item
        // is chosen.
        for (const banking::KeyedChoice& p : pagadoresComRecibos(session_.db(), code))
            pagador_->addItem(p.text, QVariant::fromValue<qlonglong>(p.key));
    });
    // The box starts with no item and blank text, so listing begins with no payer filter.
    pagador_->setCurrentIndex(-1);
    pagador_->setEditText(QString());
}

bool ReceiptRegisterWindow::pagadorLido()
{
    bool ok = true;
    lumiro::ui::runAction(this, session_, FILE_LOCAL::kLocation, [&] {
        ok = lumiro::ui::validaComboNome(pagador_, session_,
                                         validators::ComboSource::named(QStringLiteral("TPagador")));
    });
    return ok;
}

std::int64_t ReceiptRegisterWindow::pagadorEscolhido()
{
    const QString text = pagador_->currentText().trimmed();
    // A result of 0 means no payer filter.
    if (text.isEmpty())
        return 0;
    // The item chosen by its key; a name typed names its first payer.
    if (pagador_->currentIndex() >= 0 && pagador_->itemText(pagador_->currentIndex()).trimmed() == text)
        return pagador_->currentData().toLongLong();
    // A typed name that matches no payer also gives 0, so the listing then covers every payer's
    // receipts.
    const std::vector<std::int64_t> found = ReceivingSelection::pagadoresDeNome(session_.db(), text);
    return found.empty() ? 0 : found.front();
}

bool ReceiptRegisterWindow::dataLida(lumiro::ui::MaskedBox* box)
{
    const Reading<QDate> read = dates::readBox(box->maskedText());
    // A malformed date warns, is cleared and keeps the focus.
    if (!read) {
        lumiro::ui::mostraMensagem(this, session_, txt::DataInvalida, MessageKind::Warning);
        box->setMaskedText(QString());
        box->setFocus();
        return false;
    }
    const Reading<QDate> de = dates::readBox(de_->maskedText());
    const Reading<QDate> ate = dates::readBox(ate_->maskedText());
    // The order is checked only when both dates read and are valid. A start of 10-05-2020 with an
    // end of 01-05-2020 is refused, and the message depends on which box was being left.
    if (de && ate && de.value().isValid() && ate.value().isValid() && ate.value() < de.value()) {
        lumiro::ui::mostraMensagem(this, session_,
                                   box == de_ ? txt::DataInvalidaSuperiorADataDe_10659
                                              : txt::DataInvalidaInferiorADataInicial_10657,
                                   MessageKind::Warning);
        // Only the box being left is cleared, and unlike the malformed case it does not take the
        // focus.
        box->setMaskedText(QString());
        return false;
    }
    return true;
}

bool ReceiptRegisterWindow::condominioEscolhido()
{
    // Three things are needed: text in the box, a passing check() and a resolved code.
    if (!condominio_->text().trimmed().isEmpty() && condominio_->check() && !condominio_->code().isEmpty())
        return true;
    // Only a blank box gets this warning. Text that fails the check just gets the focus back.
    if (condominio_->text().trimmed().isEmpty())
        lumiro::ui::mostraMensagem(this, session_, txt::SeleccionarUmCondominio, MessageKind::Warning);
    condominio_->combo()->setFocus();
    return false;
}

std::optional<ReceiptRegisterFilter> ReceiptRegisterWindow::filtro()
{
    if (!condominioEscolhido())
        return std::nullopt;
    const Reading<QDate> de = dates::readBox(de_->maskedText());
    const Reading<QDate> ate = dates::readBox(ate_->maskedText());
    if (!de || !ate) {
        lumiro::ui::mostraMensagem(this, session_, txt::DataInvalida, MessageKind::Warning);
        (de ? ate_ : de_)->setMaskedText(QString());
        (de ? ate_ : de_)->setFocus();
        return std::nullopt;
    }
    ReceiptRegisterFilter f;
    f.condominio = condominio_->code();
    f.de = de.value();
    f.ate = ate.value();
    // Working out the payer can read the database, and a failure there cancels the listing.
    if (!lumiro::ui::runAction(this, session_, FILE_LOCAL::kLocation, [&] { f.codPagador = pagadorEscolhido(); }))
        return std::nullopt;
    return f;
}

bool ReceiptRegisterWindow::mostrarRecibos()
{
    const std::optional<ReceiptRegisterFilter> f = filtro();
    if (!f)
        return false;
    const bool listed = lumiro::ui::runAction(this, session_, FILE_LOCAL::kLocation,
                                              [&] { grid_->relist(receiptRegisterQuery(*f), grid_->currentKey()); });
    mostraTotal();
    return listed;
}

void ReceiptRegisterWindow::mostraTotal()
{
    // With nothing listed, the total is the default Money. Otherwise it is the grid's first total,
    // rounded to two places.
    const std::vector<Money>& totals = grid_->listed() ? grid_->totals() : std::vector<Money>{};
    valor_->setText((totals.empty() ? Money() : totals.front()).roundHalfAway(2).format(2, false));
}

void ReceiptRegisterWindow::abreRegisto(const QString& mode)
{
    const QString key = grid_->currentKey();
    // Nothing opens without a current row or a registered record window.
    if (key.isEmpty() || !registry_ || !registry_->has(windows::Recibo::name()))
        return;
    registry_->openModal(windows::Recibo::name(),
                         {&session_, this, mode, windows::Recibo{key.toLongLong()}, std::nullopt});
    // The record's changes show, its receipt current again while listed.
    if (grid_->listed()) {
        if (const std::optional<ReceiptRegisterFilter> f = filtro())
            lumiro::ui::runAction(this, session_, FILE_LOCAL::kLocation,
                                  [&] { grid_->relist(receiptRegisterQuery(*f), key); });
        mostraTotal();
    }
    // The register returns to the front after the modal record window closes.
    raise();
    activateWindow();
}

void ReceiptRegisterWindow::alterar()
{
    abreRegisto(records::modeName(records::Mode::Alter));
}

void ReceiptRegisterWindow::eliminar()
{
    abreRegisto(records::modeName(records::Mode::Delete));
}

void ReceiptRegisterWindow::consultar(int row)
{
    // Rows out of range and rows without a key are ignored before the consult right is checked.
    if (row < 0 || row >= grid_->rowCount() || grid_->currentKey().isEmpty())
        return;
    if (!lumiro::ui::consultAllowed(this, session_, QStringLiteral("Recibo")))
        return;
    abreRegisto(records::modeName(records::Mode::Consult));
}

void ReceiptRegisterWindow::imprimir()
{
    // A condominium must be named before printing, even though the keys come from the grid's
    // marks.
    if (condominio_->text().trimmed().isEmpty()) {
        lumiro::ui::mostraMensagem(this, session_, txt::SeleccionarUmCondominio, MessageKind::Warning);
        return;
    }
    if (!registry_ || !registry_->has(windows::ImpDoc::name()))
        return;
    QStringList marked;
    // A failure reading the marks stops printing before any dialog opens.
    if (!lumiro::ui::runAction(this, session_, FILE_LOCAL::kLocation, [&] { marked = grid_->markedKeys(); }))
        return;
    if (marked.isEmpty()) {
        lumiro::ui::mostraMensagem(this, session_, txt::NaoFoiSeleccionadoNenhumReciboPara, MessageKind::Warning);
        return;
    }
    windows::ImpDoc args;
    args.tipo = 6;
    // Every marked receipt goes to one print dialog, converted to numeric keys.
    for (const QString& k : marked)
        args.chaves.push_back(k.toLongLong());
    registry_->openModal(windows::ImpDoc::name(), {&session_, this, QString(), args, std::nullopt});
}

} // namespace lumiro::receivables::ui
