#include "CondominiumWindow.h"

#include "condominiums/CondominiumDeletion.h"
#include "condominiums/CondominiumState.h"
#include "condominiums/CondominiumTabs.h"
#include "condominiums/ui/DeletionMessages.h"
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
enum Command { Gravar = 0, Eliminar = 1, Limpar = 2, Imprimir = 3 };
} // namespace FILE_LOCAL
const QString kCoordinatesMissing = QStringLiteral("Forneça valores para latitude e longitude.");
} // namespace

CondominiumWindow::CondominiumWindow(Session& session, lumiro::ui::WindowRegistry* registry, records::Mode mode,
                                     const QStringList& browseKeys, const QString& key, QWidget* parent)
    : RecordWindow(session, mode, parent)
    , registry_(registry)
{
    setObjectName(QStringLiteral("frmCondominio"));
    addCommands(
        {session.text(txt::Gravar), session.text(txt::Eliminar), session.text(txt::Limpar),
         session.text(txt::Imprimir)},
        {QStringLiteral("Gravar"), QStringLiteral("Eliminar"), QStringLiteral("Limpar"), QStringLiteral("Imprimir")});
    c_.build(this, session);
    structure_ = new StructureTabs(this, session, registry, c_);

    auto* bars = new QHBoxLayout;
    bars->addWidget(navigation());
    bars->addWidget(maintenance());
    bars->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bars);
    layout->addWidget(c_.header);
    layout->addWidget(c_.tabs, 1);
    resize(960, 640);

    command(FILE_LOCAL::Eliminar)->setEnabled(false);
    command(FILE_LOCAL::Imprimir)->setEnabled(registry_ && registry_->has(QStringLiteral("frmImpCondominio")));
    c_.cmdGestor->setEnabled(registry_ && registry_->has(QStringLiteral("frmUtilizadores")));
    c_.agendar->setEnabled(registry_ && registry_->has(QStringLiteral("frmAgenda")));
    fillManagers();
    connectHandlers();

    browser().setKeys(browseKeys);
    switch (mode) {
    case records::Mode::Insert: setWindowTitle(session.text(txt::InserirCondominio)); break;
    case records::Mode::Alter: setWindowTitle(session.text(txt::AlterarCondominio)); break;
    case records::Mode::Delete: setWindowTitle(session.text(txt::EliminarCondominio)); break;
    case records::Mode::Consult: setWindowTitle(session.text(txt::ConsultarCondominio)); break;
    }
    if (mode == records::Mode::Insert) {
        clearForm();
        applyMode();
    } else {
        if (!browser().moveTo(key.trimmed()) || !showKey(key)) {
            warn(txt::RegistoInexistente);
            clearForm();
        }
        applyMode();
    }
}

QString CondominiumWindow::currentCode() const
{
    return c_.codigo->text().trimmed();
}

void CondominiumWindow::applyMode()
{
    const records::ModeRules rules = records::rulesOf(mode());
    c_.codigo->setReadOnly(!rules.keyEditable);
    navigation()->setVisible(rules.browse);
    switch (mode()) {
    case records::Mode::Insert:
        for (int tab = TabInvisivel; tab <= TabBancos; ++tab)
            c_.tabs->setTabEnabled(tab, false);
        c_.estado->setEnabled(false);
        c_.ps2->setChecked(true);
        setEntryEnabled(true);
        break;
    case records::Mode::Alter:
        setEntryEnabled(c_.estado->currentIndex() != 2);
        applyState(c_.estado->currentIndex());
        break;
    case records::Mode::Delete:
        setEntryEnabled(false);
        command(FILE_LOCAL::Gravar)->setEnabled(false);
        command(FILE_LOCAL::Eliminar)->setEnabled(true);
        break;
    case records::Mode::Consult:
        setEntryEnabled(false);
        c_.estado->setEnabled(false);
        break;
    }
    c_.tabs->setCurrentIndex(TabGeral);
}

void CondominiumWindow::setEntryEnabled(bool enabled)
{
    for (QWidget* w : c_.entryControls())
        w->setEnabled(enabled);
    c_.codigo->setEnabled(true);
    for (QLineEdit* box : c_.counters)
        box->setEnabled(enabled && box->property("counterEnabled").toBool());
    command(FILE_LOCAL::Gravar)->setEnabled(mode() == records::Mode::Delete ? !enabled : enabled);
    command(FILE_LOCAL::Limpar)->setEnabled(enabled);
    setProperty("entryEnabled", enabled);
    updateStructureToolbars();
}

void CondominiumWindow::updateStructureToolbars()
{
    structure_->setToolbars(property("entryEnabled").toBool() && mode() != records::Mode::Insert
                                && !currentCode().isEmpty(),
                            c_.estado->currentIndex() == 1);
}

void CondominiumWindow::applyState(int estadoIndex)
{
    const bool locked = estadoIndex == 1;
    const bool entry = property("entryEnabled").toBool();
    for (QWidget* w : c_.billingControls())
        w->setEnabled(entry && !locked);
    updateStructureToolbars();
}

bool CondominiumWindow::showKey(const QString& key)
{
    db::Database& db = session_.db();
    const auto row = CondominiumRecord::read(db, key);
    if (!row)
        return false;
    const CondominiumForm form = CondominiumRecord::show(db, *row, c_.read());
    c_.write(form);
    fillTabs(form.codigo);
    const auto rightsRow = rights::readRow(db, session_.userCode, QStringLiteral("Condominio"));
    c_.estado->setEnabled(rightsRow && rightsRow->inserir && rightsRow->alterar);
    c_.idCredor->setProperty("shownCode", form.codigo);
    setEntryEnabled(property("entryEnabled").toBool());
    applyState(form.estado);
    return true;
}

void CondominiumWindow::fillTabs(const QString& code)
{
    db::Database& db = session_.db();
    structure_->show(code);
    const CondominiumTabs::Policy policy = CondominiumTabs::activePolicy(db, code);
    c_.companhia->setText(policy.companhia);
    c_.nApolice->setText(policy.nApolice);
    c_.dtInicio->setText(policy.dtInicio);
    c_.dtFim->setText(policy.dtFim);
    c_.actualizacoes->setRows(CondominiumTabs::policyUpdates(db, policy.codSeguro));
    c_.contactos->setRows(CondominiumTabs::contacts(db, code));
    c_.assembleias->setRows(CondominiumTabs::assemblies(db, code));
    c_.bancos->setRows(CondominiumTabs::accounts(db, code));
    c_.bancos->selectRow(0);
    c_.contactos->selectRow(0);
}

void CondominiumWindow::clearForm()
{
    try {
        CondominiumForm form = c_.read();
        CondominiumRecord::clear(form, SetupRow::read(session_.db()), mode() == records::Mode::Insert);
        c_.write(form);
        for (lumiro::ui::DataGrid* g : {c_.zonas, c_.fraccoes, c_.actualizacoes, c_.contactos, c_.assembleias, c_.bancos})
            g->setRows({});
        c_.filtroZona->clear();
        for (QLineEdit* b : {c_.area, c_.permilagemAux1, c_.permilagemAux2, c_.companhia, c_.nApolice})
            b->clear();
        c_.dtInicio->setText(formats::kEmptyDateMask);
        c_.dtFim->setText(formats::kEmptyDateMask);
    } catch (const std::exception& e) {
        lumiro::ui::trataErro(this, session_, QStringLiteral("802"), e);
    }
}

void CondominiumWindow::warn(int textId)
{
    lumiro::ui::mostraMensagem(this, session_.text(textId), MessageKind::Warning, session_.languageOffset);
}

QWidget* CondominiumWindow::widgetOf(Field field) const
{
    switch (field) {
    case Field::Codigo: return c_.codigo;
    case Field::Nome: return c_.nome;
    case Field::Exercicio: return c_.exercicio;
    case Field::FRPerc: return c_.frPerc;
    case Field::EmisAviso: return c_.emisAviso;
    case Field::DiaVenc: return c_.diaVenc;
    case Field::DtAdmissao: return c_.dtAdmissao;
    case Field::DtConstrucao: return c_.dtConstrucao;
    case Field::DtPropHoriz: return c_.dtPropHoriz;
    case Field::DtLicencaHabitab: return c_.dtLicencaHabitab;
    case Field::ValorMatricial: return c_.valorMatricial;
    case Field::ValorFixo: return c_.valorFixo;
    case Field::TxJurosMora: return c_.txJurosMora;
    case Field::TxJurosComp: return c_.txJurosComp;
    case Field::TxAnual: return c_.txAnual;
    case Field::None: break;
    default:
        if (field >= Field::TxMes1 && field <= Field::TxMes12)
            return c_.txMes[std::size_t(int(field) - int(Field::TxMes1))];
        break;
    }
    return nullptr;
}

bool CondominiumWindow::refuse(const Refusal& refusal)
{
    if (!refusal)
        return false;
    checking_ = true;
    warn(refusal.textId);
    if (QWidget* w = widgetOf(refusal.focus)) {
        for (int tab = 0; tab < c_.tabs->count(); ++tab)
            if (c_.tabs->widget(tab)->isAncestorOf(w))
                c_.tabs->setCurrentIndex(tab);
        w->setFocus();
    }
    checking_ = false;
    return true;
}

void CondominiumWindow::save()
{
    db::Database& db = session_.db();
    try {
        const CondominiumForm form = c_.read();
        if (refuse(CondominiumRecord::validate(db, mode(), form)))
            return;
        const bool inserting = mode() == records::Mode::Insert;
        if (!lumiro::ui::confirms(this, session_,
                                  inserting ? records::Confirmation::Insert : records::Confirmation::Alter,
                                  inserting ? txt::ConfirmaAInsercaoDoCondominio : txt::ConfirmaAAlteracaoDoCondominio))
            return;
        if (const int missing = CondominiumRecord::save(session_, mode(), form)) {
            warn(missing);
            return;
        }
        c_.senhaFinancas->clear();
        lumiro::ui::mostraMensagem(this, session_.text(txt::DadosGravadosComSucesso), MessageKind::Information,
                                   session_.languageOffset);
        if (!inserting) {
            close();
            return;
        }
        const QString code = form.codigo.trimmed();
        setMode(records::Mode::Alter);
        setWindowTitle(session_.text(txt::AlterarCondominio));
        for (int tab = TabFraccoes; tab <= TabBancos; ++tab)
            c_.tabs->setTabEnabled(tab, true);
        browser().setKeys({code});
        browser().moveTo(code);
        showKey(code);
        applyMode();
        emit inserted(code);
    } catch (const std::exception& e) {
        lumiro::ui::trataErro(this, session_, QStringLiteral("853"), e);
    }
}

void CondominiumWindow::remove()
{
    db::Database& db = session_.db();
    try {
        if (!lumiro::ui::confirms(this, session_, records::Confirmation::Delete, txt::ConfirmaAEliminacaoDoCondominio))
            return;
        if (reportsDeletion(this, session_, CondominiumDeletion::remove(db, currentCode())))
            close();
    } catch (const std::exception& e) {
        lumiro::ui::trataErro(this, session_, QStringLiteral("853"), e);
    }
}

void CondominiumWindow::clear()
{
    try {
        if (!cancelEdit(txt::ConfirmaOCancelamento))
            return;
    } catch (const std::exception& e) {
        lumiro::ui::trataErro(this, session_, QStringLiteral("802"), e);
        return;
    }
    c_.nome->setFocus();
}

void CondominiumWindow::changeState(int index)
{
    const QString code = currentCode();
    if (code.isEmpty())
        return;
    try {
        if (!CondominiumState::change(session_.db(), code, CondominiumState::codeAt(index)))
            return;
    } catch (const std::exception& e) {
        lumiro::ui::trataErro(this, session_, QStringLiteral("821"), e);
        if (const auto row = CondominiumRecord::read(session_.db(), code))
            c_.estado->setCurrentIndex(CondominiumState::indexOf(row->text(u"Estado")));
        return;
    }
    if (index == 2) {
        setEntryEnabled(false);
        c_.estado->setEnabled(true);
        return;
    }
    setEntryEnabled(true);
    if (index == 1) {
        if (const auto row = CondominiumRecord::read(session_.db(), code)) {
            c_.nFraccoes->setText(QString::number(row->integer(u"NFraccoes")));
            c_.permilagem->setText(row->money(u"Permilagem").format(3, false));
        }
        fillTabs(code);
    }
    applyState(index);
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
    c_.gestor->setEditText(names.contains(typed) ? typed : QString());
}

void CondominiumWindow::pickManager()
{
    if (!registry_)
        return;
    lumiro::ui::WindowRequest request{&session_, this, QStringLiteral("escolha"),
                                      {{QStringLiteral("Nome"), c_.gestor->currentText()}}, std::nullopt};
    const lumiro::ui::PickerResult chosen = lumiro::ui::pickerResult(registry_->openModal(QStringLiteral("frmUtilizadores"), request));
    if (chosen.chosen())
        c_.gestor->setEditText(chosen.name);
}

void CondominiumWindow::openMap()
{
    if (c_.latitude->text().trimmed().isEmpty() || c_.longitude->text().trimmed().isEmpty()) {
        lumiro::ui::mostraMensagem(this, kCoordinatesMissing, MessageKind::Plain, session_.languageOffset);
        return;
    }
    const auto url = CondominiumRecord::mapUrl(c_.latitude->text(), c_.longitude->text());
    if (!url) {
        lumiro::ui::mostraMensagem(this, kCoordinatesMissing, MessageKind::Plain, session_.languageOffset);
        return;
    }
    lumiro::ui::abreBrowser(this, url->toString(QUrl::FullyEncoded));
}

void CondominiumWindow::openAgenda()
{
    if (!registry_)
        return;
    const Reading<QDate> admission = dates::readBox(c_.dtAdmissao->maskedText());
    const QDate date = admission && admission.value().isValid() ? admission.value().addYears(1) : dates::zeroDate();
    lumiro::ui::WindowRequest request{&session_, this, QString(),
                                      {{QStringLiteral("Tipo"), 2}, {QStringLiteral("Data"), date},
                                       {QStringLiteral("Accao"), 0}, {QStringLiteral("CodCondominio"), currentCode()},
                                       {QStringLiteral("Obs"), QString()}},
                                      std::nullopt};
    registry_->openModal(QStringLiteral("frmAgenda"), request);
}

void CondominiumWindow::idCredorLeft()
{
    if (checking_ || !CondominiumRecord::idCredorIncomplete(c_.idCredor->text()))
        return;
    checking_ = true;
    const bool correct
        = lumiro::ui::pergunta(this,
                               session_.text(txt::AIdentificacaoDoCondominioComoCredor) + QLatin1Char('\n')
                                   + session_.text(txt::DesejaCorrigirOValorIntroduzido),
                               session_.languageOffset);
    if (correct) {
        c_.idCredor->setFocus();
        c_.idCredor->selectAll();
    } else {
        c_.idCredor->clear();
    }
    checking_ = false;
}

void CondominiumWindow::connectHandlers()
{
    connect(command(FILE_LOCAL::Gravar), &QAction::triggered, this, &CondominiumWindow::save);
    connect(command(FILE_LOCAL::Eliminar), &QAction::triggered, this, &CondominiumWindow::remove);
    connect(command(FILE_LOCAL::Limpar), &QAction::triggered, this, &CondominiumWindow::clear);
    connect(command(FILE_LOCAL::Imprimir), &QAction::triggered, this, [this] {
        lumiro::ui::WindowRequest request{&session_, this, QString(), {{QStringLiteral("CodCondominio"), currentCode()}},
                                          std::nullopt};
        setEnabled(false);
        registry_->openModal(QStringLiteral("frmImpCondominio"), request);
        setEnabled(true);
    });
    connect(c_.estado, qOverload<int>(&QComboBox::activated), this, &CondominiumWindow::changeState);

    const auto onLeave = [this](QLineEdit* box, auto check) {
        connect(box, &QLineEdit::editingFinished, this, [this, check] {
            if (!checking_ && isVisible())
                refuse(check());
        });
    };
    onLeave(c_.codigo, [this] {
        return mode() == records::Mode::Insert ? CondominiumRecord::checkCode(session_.db(), c_.codigo->text()) : Refusal{};
    });
    onLeave(c_.nome, [this] { return CondominiumRecord::checkName(session_.db(), c_.nome->text(), c_.codigo->text()); });
    onLeave(c_.exercicio, [this] { return CondominiumRecord::checkExercicio(c_.exercicio->maskedText()); });
    for (auto [box, field] : {std::pair{c_.dtAdmissao, Field::DtAdmissao}, std::pair{c_.dtConstrucao, Field::DtConstrucao},
                              std::pair{c_.dtPropHoriz, Field::DtPropHoriz},
                              std::pair{c_.dtLicencaHabitab, Field::DtLicencaHabitab}})
        onLeave(box, [box = box, field = field] { return CondominiumRecord::checkDate(box->maskedText(), field); });
    onLeave(c_.valorMatricial, [this] {
        QString t = c_.valorMatricial->text();
        const Refusal r = CondominiumRecord::checkValorMatricial(t);
        c_.valorMatricial->setText(t);
        return r;
    });
    onLeave(c_.valorFixo, [this] {
        QString t = c_.valorFixo->text();
        if (PenaltySettings::checkFixedValue(t)) {
            c_.valorFixo->setText(t);
            return Refusal{};
        }
        c_.valorFixo->clear();
        return Refusal{txt::ValorInvalido, Field::ValorFixo};
    });
    connect(c_.frPerc, &QLineEdit::editingFinished, this,
            [this] { c_.frPerc->setMaskedText(masked::blanksAsZeros(c_.frPerc->maskedText())); });
    connect(c_.idCredor, &QLineEdit::editingFinished, this, &CondominiumWindow::idCredorLeft);
    connect(c_.fr, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        if (index == 0 && masked::isEmpty(c_.frPerc->maskedText())) {
            try {
                c_.frPerc->setMaskedText(masked::numberShown(SetupRow::read(session_.db()).frPerc(), kMaskRate));
            } catch (const std::exception& e) {
                lumiro::ui::trataErro(this, session_, QStringLiteral("802"), e);
            }
        } else if (index == 1) {
            c_.frPerc->setMaskedText(QString());
        }
        c_.updateVisibility();
    });
    connect(c_.gestor->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (checking_ || !isVisible())
            return;
        checking_ = true;
        lumiro::ui::validaComboNome(c_.gestor, session_, validators::ComboSource::named(QStringLiteral("TUtilizador")));
        checking_ = false;
    });
    connect(c_.cmdGestor, &QPushButton::clicked, this, &CondominiumWindow::pickManager);
    connect(c_.mapa, &QPushButton::clicked, this, &CondominiumWindow::openMap);
    connect(c_.agendar, &QPushButton::clicked, this, &CondominiumWindow::openAgenda);

    for (QCheckBox* b : {c_.optJurosMora, c_.optJurosComp})
        connect(b, &QCheckBox::toggled, this, [this] { c_.updateVisibility(); });
    connect(c_.optPenasPec, &QCheckBox::toggled, this, [this](bool on) {
        if (on && c_.penaltyKinds->checkedId() < 0)
            c_.optValorFixo->setChecked(true);
        c_.updateVisibility();
    });
    connect(c_.penaltyKinds, &QButtonGroup::idToggled, this, [this] { c_.updateVisibility(); });

    bringsTabForward(c_.codigo, c_.tabs, TabGeral);
    bringsTabForward(c_.morada, c_.tabs, TabGeral);
    bringsTabForward(c_.frPerc, c_.tabs, TabGeral);
    bringsTabForward(c_.dtConstrucao, c_.tabs, TabDocumentos);
    bringsTabForward(c_.emisAviso, c_.tabs, TabDocumentos);
    bringsTabForward(c_.obs, c_.tabs, TabObservacoes);
    bringsTabForward(c_.cmdGestor, c_.tabs, TabContactos);
    bringsTabForward(c_.zonas, c_.tabs, TabGeral);
    bringsTabForward(c_.fraccoes, c_.tabs, TabFraccoes);
    bringsTabForward(c_.filtroZona, c_.tabs, TabFraccoes);
    bringsTabForward(c_.actualizacoes, c_.tabs, TabSeguro);
    bringsTabForward(c_.contactos, c_.tabs, TabContactos);
    bringsTabForward(c_.assembleias, c_.tabs, TabAssembleias);
    bringsTabForward(c_.bancos, c_.tabs, TabBancos);
}

} // namespace lumiro::condominiums::ui
