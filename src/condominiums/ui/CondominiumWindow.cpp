/*
 * Implements the condominium record window on RecordWindow. The constructor builds the controls,
 * creates five tab helpers that fill and maintain the grids, binds form fields to widgets, fills
 * the manager list and connects handlers, all before start loads the first key. The base class
 * drives the record cycle through the overrides: showKey reads a row into the controls and fills
 * the tabs, checkSave and writeRecord validate and save the form, afterSave turns a new record
 * into an Alter record, and removeRecord deletes one. applyEnabling ties widget enabling to
 * editability and the Estado combo. changeState saves a state change at once and puts the stored
 * state back when the change is refused or fails.
 */
#include "CondominiumWindow.h"

#include "condominiums/CondominiumDeletion.h"
#include "condominiums/CondominiumState.h"
#include "condominiums/CondominiumTabs.h"
#include "core/WindowArguments.h"
#include "core/Dates.h"
#include "core/Formats.h"
#include "core/MaskedText.h"
#include "core/Rights.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/ui/ComboValidation.h"
#include "core/ui/Desktop.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/MessageBox.h"
#include "core/ui/Picker.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace lumiro::condominiums::ui {

namespace {
namespace FILE_LOCAL {
// The index that command() takes for the window's one extra command, Imprimir.
enum Command { Imprimir = 3 };
} // namespace FILE_LOCAL
} // namespace

CondominiumWindow::CondominiumWindow(Session& session, lumiro::ui::WindowRegistry* registry, records::Mode mode,
                                     const QStringList& browseKeys, const QString& key, QWidget* parent)
    : RecordWindow(session, mode,
                   {.objectName = QStringLiteral("frmCondominio"),
                    .modeCaptions = {txt::InserirCondominio, txt::AlterarCondominio, txt::EliminarCondominio,
                                     txt::ConsultarCondominio},
                    .extraCommands = {session.text(txt::Imprimir)},
                    .extraCommandNames = {QStringLiteral("Imprimir")},
                    .browsingShowsReadOnly = false,
                    .missingText = txt::RegistoInexistente,
                    .savedText = txt::DadosGravadosComSucesso,
                    .insertQuestion = txt::ConfirmaAInsercaoDoCondominio,
                    .alterQuestion = txt::ConfirmaAAlteracaoDoCondominio,
                    .deleteQuestion = txt::ConfirmaAEliminacaoDoCondominio,
                    .cancelQuestion = txt::ConfirmaOCancelamento,
                    .openLocation = QStringLiteral("803"),
                    .browseLocation = QStringLiteral("852"),
                    .saveLocation = QStringLiteral("853"),
                    .removeLocation = QStringLiteral("853"),
                    .cancelLocation = QStringLiteral("802")},
                   parent)
    , registry_(registry)
{
    // build must come first, because every tab helper takes c_ and the layout below uses c_.header
    // and c_.tabs.
    c_.build(this, session);
    structure_ = new StructureTabs(this, session, registry, c_);
    contacts_ = new ContactsTab(this, session, registry, c_);
    bank_ = new BankTab(this, session, registry, c_);
    insurance_ = new InsuranceTab(this, session, registry, c_);
    assemblies_ = new AssembliesTab(this, session, registry, c_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(commandRow());
    layout->addWidget(c_.header);
    layout->addWidget(c_.tabs, 1);
    resize(960, 640);

    // Each of these three buttons is enabled only when the registry knows the window it opens. A
    // null registry disables all three.
    command(FILE_LOCAL::Imprimir)->setEnabled(registry_ && registry_->has(QStringLiteral("frmImpCondominio")));
    c_.cmdGestor->setEnabled(registry_ && registry_->has(QStringLiteral("frmUtilizadores")));
    c_.agendar->setEnabled(registry_ && registry_->has(QStringLiteral("frmAgenda")));
    setTabs(c_.tabs);
    // Fields are bound before start, so the first shown record already finds its widgets.
    bindFields();
    // The manager names are loaded before start shows a record.
    run(QStringLiteral("811"), [this] { fillManagers(); });
    connectHandlers();
    start(browseKeys, key);
    // A condominium still being inserted or only consulted keeps its state.
    if (mode == records::Mode::Insert || mode == records::Mode::Consult)
        c_.estado->setEnabled(false);
    // An inactive condominium is only shown.
    if (mode == records::Mode::Alter && estados::atComboIndex(c_.estado->currentIndex()) == EstadoCondominio::Inactivo)
        setEditable(false);
    c_.tabs->setCurrentIndex(TabGeral);
}

QWidget* CondominiumWindow::nextOnEnter(QWidget* from) const
{
    // Enter on the Estado combo jumps to the name. Every other widget gets nullptr.
    if (from == c_.estado)
        return c_.nome;
    return nullptr;
}

QWidget* CondominiumWindow::nextOnTab(QWidget* from) const
{
    // A new condominium's percentage typed, the clerk goes on to the day of
    // issue, the next field a new condominium needs.
    if (from == c_.frPerc && mode() == records::Mode::Insert)
        return c_.emisAviso;
    return nullptr;
}

QString CondominiumWindow::currentCode() const
{
    // Trimmed, so a code of only spaces counts as empty, and several methods treat an empty code
    // as no stored record.
    return c_.codigo->text().trimmed();
}

void CondominiumWindow::bindFields()
{
    using F = Field;
    // Codigo, FRPerc, EmisAviso and DtConstrucao are bound together with the tab that holds them.
    // The fields in inPlace are bound without a tab.
    bind(F::Codigo, c_.codigo, TabGeral);
    bind(F::FRPerc, c_.frPerc, TabGeral);
    bind(F::EmisAviso, c_.emisAviso, TabDocumentos);
    bind(F::DtConstrucao, c_.dtConstrucao, TabDocumentos);
    const std::pair<F, QWidget*> inPlace[] = {
        {F::Nome, c_.nome}, {F::Exercicio, c_.exercicio}, {F::FR, c_.fr}, {F::DiaVenc, c_.diaVenc},
        {F::PagOrcamento, c_.pagOrcamento}, {F::PagFR, c_.pagFR}, {F::DtAdmissao, c_.dtAdmissao},
        {F::DtPropHoriz, c_.dtPropHoriz}, {F::DtLicencaHabitab, c_.dtLicencaHabitab},
        {F::ValorMatricial, c_.valorMatricial}, {F::ValorFixo, c_.valorFixo}, {F::TxJurosMora, c_.txJurosMora},
        {F::TxJurosComp, c_.txJurosComp}, {F::TxAnual, c_.txAnual}};
    for (const auto& [field, box] : inPlace)
        bind(field, box);
    // This relies on the twelve month fields being consecutive in Field, starting at TxMes1.
    for (int m = 0; m < 12; ++m)
        bind(F(int(F::TxMes1) + m), c_.txMes[std::size_t(m)]);
    setHomeField(F::Nome);
    setKeyBox(c_.codigo);
}

void CondominiumWindow::newRecord()
{
    clearForm();
    // A new record has tabs 1 to 6 disabled. afterSave re-enables only tabs 2 to 6, so
    // TabInvisivel stays disabled.
    for (int tab = TabInvisivel; tab <= TabBancos; ++tab)
        c_.tabs->setTabEnabled(tab, false);
    c_.ps2->setChecked(true);
}

void CondominiumWindow::applyEnabling()
{
    const bool on = editable();
    for (QWidget* w : c_.entryControls())
        w->setEnabled(on);
    // A counter box needs both an editable record and its own "counterEnabled" property.
    for (QLineEdit* box : c_.counters)
        box->setEnabled(on && box->property("counterEnabled").toBool());
    const bool active = estados::atComboIndex(c_.estado->currentIndex()) == EstadoCondominio::Activo;
    for (QWidget* w : c_.billingControls())
        w->setEnabled(on && !active);
    // The grid toolbars need an editable record that is already stored, meaning not in Insert mode
    // and with a code. A record being inserted therefore gets no toolbars until it is saved.
    const bool toolbars = on && mode() != records::Mode::Insert && !currentCode().isEmpty();
    structure_->setToolbars(toolbars, active);
    contacts_->setToolbar(toolbars);
    bank_->setToolbar(toolbars);
    insurance_->setToolbar(toolbars, active);
    assemblies_->setToolbar(toolbars);
}

bool CondominiumWindow::showKey(const QString& key)
{
    db::Database& db = session_.db();
    // A missing row returns false and leaves the controls as they were.
    const auto row = CondominiumRecord::read(db, key);
    if (!row)
        return false;
    // The current form is passed in, so show starts from what the controls hold.
    const CondominiumForm form = CondominiumRecord::show(db, *row, c_.read());
    c_.write(form);
    fillTabs(form.codigo);
    const auto rightsRow = rights::readRow(db, session_.userCode, QStringLiteral("Condominio"));
    // The state can be changed only by a user whose Condominio rights allow both inserting and
    // altering. With no rights row, the combo is disabled.
    c_.estado->setEnabled(rightsRow && rightsRow->inserir && rightsRow->alterar);
    c_.idCredor->setProperty("shownCode", form.codigo);
    return true;
}

void CondominiumWindow::fillTabs(const QString& code)
{
    // All five helpers are filled from the same code.
    structure_->show(code);
    insurance_->show(code);
    contacts_->show(code);
    assemblies_->show(code);
    bank_->show(code);
}

void CondominiumWindow::showAgain()
{
    // A saved policy, update or split changes the fractions' insurance
    // values, so every tab is filled again. The record's own boxes keep
    // what the user typed: those windows never write the condominium row.
    const QString code = currentCode();
    // With no code, no tab is filled again.
    if (!code.isEmpty())
        run(QStringLiteral("803"), [&] { fillTabs(code); });
}

void CondominiumWindow::clearForm()
{
    run(QStringLiteral("802"), [this] {
        CondominiumForm form = c_.read();
        // The insert flag tells clear whether this is a new record. The settings row supplies the
        // values it starts from.
        CondominiumRecord::clear(form, SetupRow::read(session_.db()), mode() == records::Mode::Insert);
        c_.write(form);
        // Only these four grids are emptied here. The bank and insurance contents are emptied
        // through their helpers.
        for (lumiro::ui::DataGrid* g : {c_.zonas, c_.fraccoes, c_.contactos, c_.assembleias})
            g->setRows({});
        bank_->clear();
        insurance_->clear();
        c_.filtroZona->clear();
        for (QLineEdit* b : {c_.area, c_.permilagemAux1, c_.permilagemAux2})
            b->clear();
    });
}

records::Refusal CondominiumWindow::checkSave()
{
    // Validation reads the database, for example to check the code and name against stored rows.
    return CondominiumRecord::validate(session_.db(), mode(), c_.read());
}

records::Result CondominiumWindow::writeRecord()
{
    const records::Result result = CondominiumRecord::save(session_, mode(), c_.read());
    // The password box is emptied only after a successful save.
    if (result.isDone())
        c_.senhaFinancas->clear();
    return result;
}

void CondominiumWindow::afterSave(const records::Result& result)
{
    // Saving an altered record closes the window. Only a fresh insert stays open.
    if (mode() != records::Mode::Insert) {
        close();
        return;
    }
    // A new record continues in Alter mode. Its key becomes the browser's only key and it is shown
    // again, so the grid tabs and toolbars now work on it.
    setMode(records::Mode::Alter);
    for (int tab = TabFraccoes; tab <= TabBancos; ++tab)
        c_.tabs->setTabEnabled(tab, true);
    browser().setKeys({result.key});
    browser().moveTo(result.key);
    showKey(result.key);
    applyMode();
    c_.tabs->setCurrentIndex(TabGeral);
}

records::Result CondominiumWindow::removeRecord()
{
    return CondominiumDeletion::remove(session_, currentCode());
}

void CondominiumWindow::changeState(int index)
{
    const QString code = currentCode();
    // With no code typed there is nothing to save, and the combo keeps the new choice.
    if (code.isEmpty())
        return;
    records::Result changed;
    // ran is false when run did not complete the change.
    const bool ran =
        run(QStringLiteral("821"), [&] { changed = CondominiumState::change(session_, code, estados::atComboIndex(index)); });
    const bool refused = ran && changed.outcome == records::Result::Outcome::Refused;
    if (refused)
        lumiro::ui::mostraMensagem(this, session_, changed.refusal.textId, MessageKind::Warning);
    // A refusal or failure puts the combo back at the stored Estado. Setting the index in code
    // does not emit activated, so this does not call changeState again.
    if (!ran || refused) {
        run(QStringLiteral("821"), [&] {
            if (const auto row = CondominiumRecord::read(session_.db(), code))
                c_.estado->setCurrentIndex(estados::comboIndex(estados::fromCode(row->text(u"Estado"))));
        });
        return;
    }
    // A change that was neither refused nor done leaves the form as it is.
    if (!changed.isDone())
        return;
    const EstadoCondominio estado = estados::atComboIndex(index);
    setEditable(estado != EstadoCondominio::Inactivo);
    // An inactive record becomes read-only, but the combo stays enabled so the state can be
    // changed back.
    if (estado == EstadoCondominio::Inactivo) {
        c_.estado->setEnabled(true);
        return;
    }
    // Becoming active reloads the fraction count and permilage from the stored row, the permilage
    // shown with three decimals, and refills every tab.
    if (estado == EstadoCondominio::Activo)
        run(QStringLiteral("821"), [&] {
            if (const auto row = CondominiumRecord::read(session_.db(), code)) {
                c_.nFraccoes->setText(QString::number(row->integer(u"NFraccoes")));
                c_.permilagem->setText(row->money(u"Permilagem").format(3, false));
            }
            fillTabs(code);
        });
    c_.nome->setFocus();
}

void CondominiumWindow::fillManagers()
{
    const QString typed = c_.gestor->currentText().trimmed();
    QStringList names;
    session_.db().forEach(QStringLiteral("SELECT Nome FROM TUtilizador ORDER BY Nome"), {}, [&names](const db::Row& r) {
        names << r.text(u"Nome");
        return true;
    });
    c_.gestor->clear();
    c_.gestor->addItems(names);
    // The typed name survives only if it is still a user's name. Otherwise the edit text is
    // emptied.
    c_.gestor->setEditText(names.contains(typed) ? typed : QString());
}

void CondominiumWindow::pickManager()
{
    if (!registry_)
        return;
    // The picker opens on the text currently in the manager box.
    const lumiro::ui::PickerResult chosen = registry_->pick(QStringLiteral("frmUtilizadores"), session_, this, c_.gestor->currentText());
    if (chosen.chosen())
        c_.gestor->setEditText(chosen.name);
}

void CondominiumWindow::openMap()
{
    // Either coordinate blank shows the message and opens nothing.
    if (c_.latitude->text().trimmed().isEmpty() || c_.longitude->text().trimmed().isEmpty()) {
        lumiro::ui::mostraMensagem(this, session_.text(txt::FornecaValoresParaLatitudeELongitude), MessageKind::Plain,
                                   session_.languageOffset);
        return;
    }
    const auto url = CondominiumRecord::mapUrl(c_.latitude->text(), c_.longitude->text());
    // Coordinates that mapUrl cannot turn into a URL get the same message.
    if (!url) {
        lumiro::ui::mostraMensagem(this, session_.text(txt::FornecaValoresParaLatitudeELongitude), MessageKind::Plain,
                                   session_.languageOffset);
        return;
    }
    lumiro::ui::abreBrowser(this, url->toString(QUrl::FullyEncoded), session_.languageOffset);
}

void CondominiumWindow::openAgenda()
{
    if (!registry_)
        return;
    const Reading<QDate> admission = dates::readBox(c_.dtAdmissao->maskedText());
    // The agenda date is one year after admission, for example 2020-03-15 becomes 2021-03-15. A
    // missing or invalid admission date gives zeroDate instead.
    const QDate date = admission && admission.value().isValid() ? admission.value().addYears(1) : dates::zeroDate();
    windows::Agenda agenda;
    agenda.tipo = 2;
    agenda.data = QDateTime(date, QTime(0, 0));
    agenda.condominio = currentCode();
    registry_->openModal(windows::Agenda::name(), {&session_, this, QString(), agenda, std::nullopt});
}

void CondominiumWindow::idCredorLeft()
{
    // questioning_ stops re-entry: while the question box holds focus the box loses focus, which
    // can emit editingFinished again.
    if (questioning_ || checking() || !CondominiumRecord::idCredorIncomplete(c_.idCredor->text()))
        return;
    questioning_ = true;
    const bool correct
        = lumiro::ui::pergunta(this,
                               session_.text(txt::AIdentificacaoDoCondominioComoCredor) + QLatin1Char('\n')
                                   + session_.text(txt::DesejaCorrigirOValorIntroduzido),
                               session_.languageOffset);
    // Yes reselects the text for correction. No empties the box.
    if (correct) {
        c_.idCredor->setFocus();
        c_.idCredor->selectAll();
    } else {
        c_.idCredor->clear();
    }
    questioning_ = false;
}

void CondominiumWindow::connectHandlers()
{
    // When an insurance child window closes, every tab is refilled.
    connect(insurance_, &InsuranceTab::childClosed, this, &CondominiumWindow::showAgain);
    connect(command(FILE_LOCAL::Imprimir), &QAction::triggered, this, [this] {
        windows::ImpCondominio sheets{currentCode(), std::nullopt};
        // The sheets follow the exercise shown, which may be unsaved.
        bool shown = false;
        // A non-numeric exercise leaves sheets.exercicio empty.
        const int exercicio = c_.exercicio->maskedText().trimmed().toInt(&shown);
        if (shown)
            sheets.exercicio = exercicio;
        lumiro::ui::WindowRequest request{&session_, this, QString(), sheets, std::nullopt};
        // registry_ is dereferenced without a check. This command is enabled only when registry_
        // is non-null and has frmImpCondominio.
        setEnabled(false);
        registry_->openModal(windows::ImpCondominio::name(), request);
        setEnabled(true);
    });
    // activated is emitted only for the user's own choice, not for setCurrentIndex.
    connect(c_.estado, qOverload<int>(&QComboBox::activated), this, &CondominiumWindow::changeState);

    // The code is checked only when inserting, because a stored record's code is fixed.
    onLeave(c_.codigo, QStringLiteral("858"), [this] {
        return mode() == records::Mode::Insert ? CondominiumRecord::checkCode(session_.db(), c_.codigo->text())
                                               : Refusal{};
    });
    onLeave(c_.nome, QStringLiteral("861"),
            [this] { return CondominiumRecord::checkName(session_.db(), c_.nome->text(), c_.codigo->text()); });
    onLeave(c_.exercicio, QStringLiteral("853"),
            [this] { return CondominiumRecord::checkExercicio(c_.exercicio->maskedText()); });
    // All four date boxes share location 509 and the same check, each naming its own field.
    for (auto [box, field] : {std::pair{c_.dtAdmissao, Field::DtAdmissao}, std::pair{c_.dtConstrucao, Field::DtConstrucao},
                              std::pair{c_.dtPropHoriz, Field::DtPropHoriz},
                              std::pair{c_.dtLicencaHabitab, Field::DtLicencaHabitab}})
        onLeave(box, QStringLiteral("509"),
                [box = box, field = field] { return CondominiumRecord::checkDate(box->maskedText(), field); });
    // The correcting checks may rewrite the text the box keeps.
    onLeaveCorrecting(c_.valorMatricial, QStringLiteral("848"),
                      [](QString& text) { return CondominiumRecord::checkValorMatricial(text); });
    // An invalid fixed value is cleared before the refusal is returned.
    onLeaveCorrecting(c_.valorFixo, QStringLiteral("853"), [](QString& text) {
        if (PenaltySettings::checkFixedValue(text))
            return Refusal{};
        text.clear();
        return Refusal{txt::ValorInvalido, Field::ValorFixo};
    });
    // Blanks in the percentage become zeros when editing finishes.
    connect(c_.frPerc, &QLineEdit::editingFinished, this,
            [this] { c_.frPerc->setMaskedText(masked::blanksAsZeros(c_.frPerc->maskedText())); });
    connect(c_.idCredor, &QLineEdit::editingFinished, this, &CondominiumWindow::idCredorLeft);
    // The first item with a blank percentage fills it from the settings row. The second item
    // clears it.
    connect(c_.fr, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        if (index == 0 && masked::isEmpty(c_.frPerc->maskedText()))
            run(QStringLiteral("802"), [this] {
                c_.frPerc->setMaskedText(masked::numberShown(SetupRow::read(session_.db()).frPerc(), kMaskRate));
            });
        else if (index == 1)
            c_.frPerc->setMaskedText(QString());
        c_.updateVisibility();
    });
    connect(c_.gestor->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        // The name is not checked while another question is open, while the base class is
        // checking, or while the window is hidden.
        if (questioning_ || checking() || !isVisible())
            return;
        questioning_ = true;
        lumiro::ui::validaComboNome(c_.gestor, session_, validators::ComboSource::named(QStringLiteral("TUtilizador")));
        questioning_ = false;
    });
    connect(c_.cmdGestor, &QPushButton::clicked, this, &CondominiumWindow::pickManager);
    connect(c_.mapa, &QPushButton::clicked, this, &CondominiumWindow::openMap);
    connect(c_.agendar, &QPushButton::clicked, this, &CondominiumWindow::openAgenda);

    for (QCheckBox* b : {c_.optJurosMora, c_.optJurosComp})
        connect(b, &QCheckBox::toggled, this, [this] { c_.updateVisibility(); });
    // Turning penalties on with no kind chosen selects the fixed value.
    connect(c_.optPenasPec, &QCheckBox::toggled, this, [this](bool on) {
        if (on && c_.penaltyKinds->checkedId() < 0)
            c_.optValorFixo->setChecked(true);
        c_.updateVisibility();
    });
    connect(c_.penaltyKinds, &QButtonGroup::idToggled, this, [this] { c_.updateVisibility(); });

    // Each widget is paired with the tab that holds it, so reaching it brings that tab forward.
    const std::pair<QWidget*, int> forward[] = {
        {c_.morada, TabGeral},           {c_.obs, TabObservacoes},      {c_.cmdGestor, TabContactos},
        {c_.zonas, TabGeral},            {c_.fraccoes, TabFraccoes},    {c_.filtroZona, TabFraccoes},
        {c_.actualizacoes, TabSeguro},   {c_.contactos, TabContactos}, {c_.assembleias, TabAssembleias},
        {c_.bancos, TabBancos}};
    for (const auto& [w, tab] : forward)
        bringsTabForward(w, c_.tabs, tab);
}

} // namespace lumiro::condominiums::ui
