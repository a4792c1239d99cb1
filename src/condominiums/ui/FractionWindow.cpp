/*
 * Drives the fraction record window on top of RecordWindow: the constructor builds the controls,
 * binds each record field to its box and wires the leave checks and buttons. It then loads the
 * lock state and the name boxes' lists, and starts browsing at the opening key. Each field check
 * runs as its box is left and may rewrite the box's text. checkSave reads the whole form, lets
 * FractionRecord::validate correct it, writes it back and keeps it in checked_; asksBeforeSaving
 * and writeRecord use checked_, so they depend on checkSave having run first. locked_ feeds
 * applyEnabling and is read again by showKey.
 */
#include "FractionWindow.h"

#include "core/EstadoCondominio.h"
#include "core/TextIds.h"
#include "core/Validators.h"
#include "core/ui/ChooserDialog.h"
#include "core/ui/MessageBox.h"
#include "core/ui/RecordOpener.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumiro::condominiums::ui {

namespace {
// One location string shared by the base window's save, remove and cancel entries and by every
// onLeave and onLeaveCorrecting check in this file.
const QString kChecks = QStringLiteral("1266"); // the toolbar's and the boxes' checks
} // namespace

FractionWindow::FractionWindow(Session& session, lumiro::ui::WindowRegistry* registry, records::Mode mode,
                               Opening opening, QWidget* parent)
    : RecordWindow(session, mode,
                   {.objectName = QStringLiteral("frmFraccao"),
                    .captionText = txt::FichaDaFraccao,
                    .modeCaptions = {txt::InserirFraccao, txt::AlterarFraccao, txt::EliminarFraccao,
                                     txt::ConsultarFraccao},
                    .firstRowSuffix = QStringLiteral("!"),
                    .missingText = txt::RegistoInexistente,
                    .openLocation = QStringLiteral("1232"),
                    .browseLocation = QStringLiteral("1265"),
                    .saveLocation = kChecks,
                    .removeLocation = kChecks,
                    .cancelLocation = kChecks},
                   parent)
    , registry_(registry)
    , opening_(std::move(opening))
{
    // The controls must exist before the layout takes c_.body and before bindFields and
    // connectHandlers use their pointers.
    c_.build(this, session);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(commandRow());
    layout->addWidget(c_.body, 1);
    resize(900, 560);
    bindFields();
    connectHandlers();
    // The lock state and the five name lists are loaded before start shows the first record, so
    // that record is shown with locked_ known and the lists filled.
    run(QStringLiteral("1232"), [this] {
        locked_ = estados::structureLocked(session_.db(), opening_.condominium);
        for (lumiro::ui::NamedCombo* box : {c_.zona, c_.proprietario, c_.inquilino, c_.companhia, c_.estadoContenc})
            fillNameBox(box);
    });
    start(opening_.browseKeys, opening_.key);
}

// zoneWindow_ is a QPointer, so it is null once a zone window closed with WA_DeleteOnClose has
// deleted itself; only a zone window still open when this window goes is deleted here.
FractionWindow::~FractionWindow()
{
    if (zoneWindow_)
        delete zoneWindow_.data();
}

void FractionWindow::bindFields()
{
    using F = FractionField;
    // Each pair ties a FractionField to the box that shows it; nVotos, nActas, the update-mode
    // combos, the tenant shares, the insurance type, the policy number and the notes get no
    // binding here.
    const std::pair<F, QWidget*> boxes[] = {
        {F::Codigo, c_.codigo}, {F::Nome, c_.nome}, {F::Zona, c_.zona}, {F::Proprietario, c_.proprietario},
        {F::Inquilino, c_.inquilino}, {F::Permilagem, c_.permilagem}, {F::PermilagemAux1, c_.permilagemAux1},
        {F::PermilagemAux2, c_.permilagemAux2}, {F::Area, c_.area},
        {F::QuotaOrc, c_.quota[0]}, {F::QuotaFR, c_.quota[1]}, {F::QuotaSeg, c_.quota[2]},
        {F::PropOrc, c_.propShare[0]}, {F::PropFR, c_.propShare[1]}, {F::PropSeg, c_.propShare[2]},
        {F::PropExtr, c_.propShare[3]}, {F::CapPagar, c_.capPagar}, {F::CapObrigat, c_.capObrigat},
        {F::Companhia, c_.companhia},
        {F::CapitalIndivid, c_.capitalIndivid}, {F::Premio, c_.premio}, {F::DtExpiracao, c_.dtExpiracao},
        {F::DtApresentSeg, c_.dtApresentSeg}, {F::DtInicioContenc, c_.dtInicioContenc},
        {F::EstadoContenc, c_.estadoContenc}};
    for (const auto& [field, box] : boxes)
        bind(field, box);
    setHomeField(F::Codigo);
    setKeyBox(c_.codigo);
}

// Picks the list by which box is passed: zones are per condominium, owner and tenant share the
// payer list, the insurer takes companies, and any other box gets the litigation states, which
// among the callers here means only estadoContenc.
void FractionWindow::fillNameBox(lumiro::ui::NamedCombo* box)
{
    db::Database& db = session_.db();
    if (box == c_.zona)
        box->setRows(FractionRecord::zones(db, opening_.condominium));
    else if (box == c_.proprietario || box == c_.inquilino)
        box->setRows(FractionRecord::named(db, lists::ChooserSource::pagadores()));
    else if (box == c_.companhia)
        box->setRows(FractionRecord::named(db, lists::ChooserSource::companhias()));
    else
        box->setRows(FractionRecord::named(db, lists::ChooserSource::estadosContencioso()));
}

// Order matters: every entry control is first set to editable(), then the structure controls are
// switched off again for a locked condominium, so a lock can only disable, never enable.
void FractionWindow::applyEnabling()
{
    const bool on = editable();
    for (QWidget* w : c_.entryControls())
        w->setEnabled(on);
    // These three pick buttons are hidden, not just disabled, whenever the form cannot be edited.
    for (QPushButton* b : {c_.cmdProprietario, c_.cmdInquilino, c_.cmdEstadoContenc})
        b->setVisible(on);
    if (on && locked_)
        for (QWidget* w : c_.structureControls())
            w->setEnabled(false);
    // This read-only state does not look at editable(): quota q is read-only when its update combo
    // is on any index other than Manual, or when locked_ is true.
    for (std::size_t q = 0; q < std::size_t(kQuotaCount); ++q)
        c_.quota[q]->setReadOnly(c_.actualizacao[q]->currentIndex() != Manual || locked_);
    // The litigation state and its button need both an editable form and a filled start date; an
    // empty date mask disables them even while editing.
    const bool dated = !validators::dataVazia(c_.dtInicioContenc->maskedText());
    c_.estadoContenc->setEnabled(on && dated);
    c_.cmdEstadoContenc->setEnabled(on && dated);
}

// Returns false when the key has no row and leaves the form untouched; on success locked_ is read
// again so it matches the condominium at the time of this read.
bool FractionWindow::showKey(const QString& key)
{
    db::Database& db = session_.db();
    const auto row = FractionRecord::read(db, opening_.condominium, key);
    if (!row)
        return false;
    c_.write(FractionRecord::show(db, *row));
    locked_ = estados::structureLocked(db, opening_.condominium);
    return true;
}

bool FractionWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The label click focuses the state box only while that box is enabled; the event is always
    // passed on to the base filter.
    if (watched == c_.estadoLabel && event->type() == QEvent::MouseButtonRelease && c_.estadoContenc->isEnabled())
        c_.estadoContenc->setFocus();
    return RecordWindow::eventFilter(watched, event);
}

// Runs when editing of the litigation start date finishes; it does nothing during a check, while
// the window is hidden, or when the date box is disabled.
void FractionWindow::litigationDateLeft()
{
    if (checking() || !isVisible() || !c_.dtInicioContenc->isEnabled())
        return;
    const QString text = c_.dtInicioContenc->maskedText();
    // An emptied date clears the state choice to key 0 with no name; a filled date must pass
    // checkDate, and a refused one returns before the enabling is recomputed.
    if (validators::dataVazia(text))
        c_.estadoContenc->setChoice(0, QString());
    else if (refuse(FractionRecord::checkDate(text, FractionField::DtInicioContenc)))
        return;
    // Recomputing the enabling switches the state box and its button on or off to match the date.
    updateEnabling();
}

void FractionWindow::connectHandlers()
{
    connect(c_.cmdProprietario, &QPushButton::clicked, this, &FractionWindow::pickOwner);
    connect(c_.cmdInquilino, &QPushButton::clicked, this, &FractionWindow::pickTenant);
    connect(c_.cmdCompanhia, &QPushButton::clicked, this, &FractionWindow::pickInsurer);
    connect(c_.cmdEstadoContenc, &QPushButton::clicked, this, &FractionWindow::pickLitigationState);
    connect(c_.cmdZona, &QPushButton::clicked, this, &FractionWindow::openZone);
    c_.estadoLabel->installEventFilter(this);

    db::Database& db = session_.db();
    // The code is checked only when inserting; in the other modes the check passes.
    onLeave(c_.codigo, kChecks, [this, &db] {
        if (mode() != records::Mode::Insert)
            return FractionRefusal{};
        try {
            return FractionRecord::checkCode(db, opening_.condominium, c_.codigo->text());
        } catch (const std::exception&) {
            return FractionRefusal{}; // the repeated code is found again when saving
        }
    });
    // checkPermilagem may correct both the permilage text and the vote count, so both are written
    // back whatever the refusal.
    onLeave(c_.permilagem, kChecks, [this] {
        QString text = c_.permilagem->text();
        QString votos = c_.nVotos->maskedText();
        const FractionRefusal r = FractionRecord::checkPermilagem(text, votos);
        c_.permilagem->setText(text);
        c_.nVotos->setMaskedText(votos);
        return r;
    });
    // Wraps onLeaveCorrecting, whose rule takes the box text by reference and may rewrite it
    // before it is shown again.
    const auto corrected = [this](QLineEdit* box, std::function<FractionRefusal(QString&)> rule) {
        onLeaveCorrecting(box, kChecks, std::move(rule));
    };
    // field is copied into the capture by name because a structured binding cannot be captured
    // directly before C++20; the same holds for box below.
    for (auto [box, field] : {std::pair{c_.permilagemAux1, FractionField::PermilagemAux1},
                              std::pair{c_.permilagemAux2, FractionField::PermilagemAux2}})
        corrected(box, [field = field](QString& t) { return FractionRecord::checkAux(t, field); });
    corrected(c_.area, [](QString& t) { return FractionRecord::checkArea(t); });
    corrected(c_.capPagar, [](QString& t) { return FractionRecord::checkCapPagar(t); });
    for (int q = 0; q < kQuotaCount; ++q)
        corrected(c_.quota[std::size_t(q)], [q](QString& t) { return FractionRecord::checkQuota(t, Quota(q)); });
    // The individual capital and the premium are only checked; their text is not rewritten.
    onLeave(c_.capitalIndivid, kChecks, [this] { return FractionRecord::checkCapitalIndivid(c_.capitalIndivid->text()); });
    onLeave(c_.premio, kChecks, [this] { return FractionRecord::checkPremio(c_.premio->text()); });
    for (auto [box, field] : {std::pair{c_.dtExpiracao, FractionField::DtExpiracao},
                              std::pair{c_.dtApresentSeg, FractionField::DtApresentSeg}})
        onLeave(box, kChecks, [box = box, field = field] { return FractionRecord::checkDate(box->maskedText(), field); });
    // Owner share s is checked together with tenant share s, and the tenant share is written back
    // because the check may change it.
    for (int s = 0; s < kShareCount; ++s)
        onLeave(c_.propShare[std::size_t(s)], kChecks, [this, s] {
            QString tenant = c_.inqShare[std::size_t(s)]->maskedText();
            const FractionRefusal r =
                FractionRecord::checkOwnerShare(c_.propShare[std::size_t(s)]->maskedText(), tenant, Share(s));
            c_.inqShare[std::size_t(s)]->setMaskedText(tenant);
            return r;
        });
    // The litigation date uses its own handler rather than onLeave, since besides checking it
    // clears the state and recomputes the enabling.
    connect(c_.dtInicioContenc, &QLineEdit::editingFinished, this, &FractionWindow::litigationDateLeft);

    // A name box left: its typed name resolved to a row.
    const auto nameLeft = [this](lumiro::ui::NamedCombo* box, std::function<FractionRefusal(NamedKey&)> resolve) {
        // resolve gets the box's key and typed text; the box is set again only when resolve
        // changed either, so an unchanged choice is not written back.
        onLeave(box->lineEdit(), kChecks, [box, resolve] {
            NamedKey choice{box->key(), box->currentText()};
            const NamedKey before = choice;
            const FractionRefusal r = resolve(choice);
            if (!(choice == before))
                box->setChoice(choice.key, choice.name);
            return r;
        });
        // The list is reloaded each time the box gets focus, so it shows the database as it is at
        // that moment.
        connect(box, &lumiro::ui::NamedCombo::focused, this,
                [this, box] { run(QStringLiteral("1224"), [this, box] { fillNameBox(box); }); });
    };
    nameLeft(c_.zona, [this, &db](NamedKey& k) { return FractionRecord::resolveZone(db, opening_.condominium, k); });
    const std::tuple<lumiro::ui::NamedCombo*, lists::ChooserSource, FractionField> named[] = {
        {c_.proprietario, lists::ChooserSource::pagadores(), FractionField::Proprietario},
        {c_.inquilino, lists::ChooserSource::pagadores(), FractionField::Inquilino},
        {c_.companhia, lists::ChooserSource::companhias(), FractionField::Companhia},
        {c_.estadoContenc, lists::ChooserSource::estadosContencioso(), FractionField::EstadoContenc}};
    for (const auto& [box, source, field] : named)
        nameLeft(box, [&db, source = source, field = field](NamedKey& k) {
            return FractionRecord::resolveNamed(db, source, k, field);
        });

    // Choosing an update mode applies it to a copy of the whole form, takes back only quota q,
    // then re-runs the enabling so the box's read-only state follows the new mode.
    for (int q = 0; q < kQuotaCount; ++q)
        connect(c_.actualizacao[std::size_t(q)], qOverload<int>(&QComboBox::activated), this, [this, q] {
            FractionForm form = c_.read();
            FractionRecord::applyUpdateMode(form, Quota(q));
            c_.quota[std::size_t(q)]->setText(form.quotaOf(Quota(q)));
            updateEnabling();
        });
    // The activated index is passed as the insurance type.
    connect(c_.seguro, qOverload<int>(&QComboBox::activated), this, [this](int type) { c_.showInsuranceType(type); });
}

// Does nothing on a disabled box. The choice replaces the box's row only when the picker returned
// a non-zero key, and the focus returns to the box either way.
void FractionWindow::pick(lumiro::ui::NamedCombo* box, const QString& windowName, const lists::ChooserSource& source,
                          const std::optional<windows::Picker::Fraccao>& fraccao)
{
    if (!box->isEnabled())
        return;
    const lumiro::ui::PickerResult chosen =
        lumiro::ui::escolheRegisto(this, session_, registry_, windowName, source, box->name(), fraccao);
    if (chosen.chosen() && chosen.key.toLongLong() != 0)
        box->setChoice(chosen.key.toLongLong(), chosen.name);
    box->setFocus();
}

windows::Picker::Fraccao FractionWindow::payerPickerArguments() const
{
    // The zone goes both as key and as name, read from the zone box at the moment of the click.
    return {opening_.condominium, c_.zona->key(), c_.zona->name(), c_.nome->text()};
}

void FractionWindow::pickOwner()
{
    pick(c_.proprietario, QStringLiteral("frmPagadores"), lists::ChooserSource::pagadores(), payerPickerArguments());
}

void FractionWindow::pickTenant()
{
    pick(c_.inquilino, QStringLiteral("frmPagadores"), lists::ChooserSource::pagadores(), payerPickerArguments());
}

void FractionWindow::pickInsurer()
{
    // The insurer and litigation-state pickers pass no fraction arguments.
    pick(c_.companhia, QStringLiteral("frmCompanhias"), lists::ChooserSource::companhias());
}

void FractionWindow::pickLitigationState()
{
    pick(c_.estadoContenc, QStringLiteral("frmEstadosContenc"), lists::ChooserSource::estadosContencioso());
}

void FractionWindow::openZone()
{
    // Only one zone window at a time: clicking again while it is open does nothing.
    if (zoneWindow_)
        return;
    // The typed zone is resolved first so the zone record opens on its key, with its refusal
    // ignored here; the zone window browses all of the condominium's zones in table order.
    run(QStringLiteral("1273"), [this] {
        db::Database& db = session_.db();
        NamedKey zone{c_.zona->key(), c_.zona->currentText()};
        FractionRecord::resolveZone(db, opening_.condominium, zone);
        ZoneWindow::Opening o{opening_.condominium, QString(),
                              ZoneRecord::browseKeys(db, opening_.condominium, ZoneRecord::Order::Table), zone.key};
        zoneWindow_ = new ZoneWindow(session_, records::Mode::Consult, o);
    });
    // If run failed before the window was created, nothing more happens.
    if (!zoneWindow_)
        return;
    // The window deletes itself when closed, which nulls zoneWindow_ and lets the button open a
    // new one.
    zoneWindow_->setAttribute(Qt::WA_DeleteOnClose, true);
    lumiro::ui::keepAbove(zoneWindow_, this);
    zoneWindow_->setWindowModality(Qt::ApplicationModal);
    // The zone on screen when the zone record closes is the fraction's zone
    // (while the zone box may change).
    connect(zoneWindow_, &ZoneWindow::closed, this, [this] {
        // A shown zone of 0 leaves the box unchanged, as does a disabled zone box.
        if (zoneWindow_ && zoneWindow_->shownZone() != 0 && c_.zona->isEnabled())
            c_.zona->setChoice(zoneWindow_->shownZone(), zoneWindow_->shownName());
    });
    zoneWindow_->show();
}

records::Refusal FractionWindow::checkSave()
{
    // validate works on checked_ in place; the corrected form is written back even when refused,
    // so the user sees the corrections.
    checked_ = c_.read();
    const FractionRefusal refusal = FractionRecord::validate(session_.db(), opening_.condominium, mode(), checked_);
    c_.write(checked_);
    updateEnabling();
    return refusal;
}

bool FractionWindow::asksBeforeSaving()
{
    // Returns true when no optional-capital question applies or the user confirms it; otherwise
    // the focus moves to the capital-to-pay box and false is returned.
    if (!FractionRecord::asksOptionalCapital(checked_)
        || lumiro::ui::pergunta(this,
                                session_.text(txt::OCapitalFacultativoDoSeguroDeve) + QStringLiteral("\n ")
                                    + session_.text(txt::ConfirmaOCapitalFacultativo),
                                session_.languageOffset))
        return true;
    c_.capPagar->setFocus();
    return false;
}

records::Result FractionWindow::writeRecord()
{
    // Saves checked_ as the checks left it, not a fresh read of the boxes.
    return FractionRecord::save(session_, opening_.condominium, mode(), checked_);
}

records::Result FractionWindow::removeRecord()
{
    // Removal goes by the code box's current text, not by checked_.
    return FractionDeletion::remove(session_, opening_.condominium, c_.codigo->text());
}

} // namespace lumiro::condominiums::ui
