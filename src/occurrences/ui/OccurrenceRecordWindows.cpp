/*
 * Provides the occurrence record window and the occurrence list window. The record constructor
 * builds the boxes, lays them out, binds each to an OccurrenceForm member and usually to an
 * OccurrenceField, then adds leave checks and signal handlers, loads the lookup lists and finally
 * calls start. The condominium box drives the rest: accepting one refills the reporter and
 * equipment lists. The members filledFor_ and lastCondominium_ decide whether the reporter and
 * equipment already chosen survive that refill. After a save, afterSave may print the sheet,
 * depending on printing_, and may offer a maintenance task in the agenda. The list window filters
 * active or all occurrences, and createRecord refuses to open an existing occurrence that
 * occurrenceOpens rejects.
 */
#include "OccurrenceRecordWindows.h"


#include "core/CondominiumChoice.h"
#include "core/EstadoCondominio.h"
#include "core/Formats.h"
#include "core/Rights.h"
#include "core/TextIds.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/InputFilters.h"
#include "core/ui/Leaving.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/MessageBox.h"
#include "core/ui/NamedCombo.h"
#include "core/ui/report/Relatorios.h"
#include "occurrences/OccurrenceList.h"
#include "occurrences/OccurrenceSheet.h"
#include "occurrences/Types.h"
#include "occurrences/OccurrenceClosing.h"
#include "occurrences/ui/OccurrenceClosingDialog.h"
#include "core/WindowArguments.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lumiro::occurrences::ui {

namespace {
namespace FILE_LOCAL {
// The one mask shared by all four hour boxes, which the timeBox lambda in the constructor creates.
const QString kTimeMask = QStringLiteral("##:##");
// The lists the pickers open, besides the types' and the third parties'.
const QString kCondominios = QStringLiteral("frmCondominios");
// The list the reporter picker opens while the contacts radio button is not checked; reporterList
// chooses between this name and the contacts list.
const QString kPagadores = QStringLiteral("frmPagadores");

// The three extra command texts pair up index by index with the three command names. The
// constructor later looks those commands up by name to connect them to saveAndPrint,
// unlockRegistration and closeOccurrence. The location strings here are the same ones the window
// passes to run around its loads and saves.
lumiro::ui::RecordWindow::Setup recordSetup(const Session& s)
{
    return {.objectName = QStringLiteral("frmFichaOcorrencia"),
            .captionText = txt::FichaDeOcorrencia,
            .modeCaptions = {txt::InserirOcorrencia, txt::AlterarOcorrencia, txt::EliminarOcorrencia,
                             txt::ConsultarOcorrencia},
            .shape = lumiro::ui::RecordWindow::Shape::Toolbar,
            .extraCommands = {s.text(txt::GravarImprimir), s.text(txt::AlterarDataDeRegisto), s.text(txt::FecharOcorrencia)},
            .extraCommandNames = {QStringLiteral("GravarImprimir"), QStringLiteral("AlterarDataRegisto"),
                                  QStringLiteral("FecharOcorrencia")},
            .browsing = false,
            .missingText = txt::RegistoInexistente,
            .escapeCloses = true,
            .openLocation = QStringLiteral("703"),
            .browseLocation = QStringLiteral("702"),
            .saveLocation = QStringLiteral("705"),
            .removeLocation = QStringLiteral("705"),
            .cancelLocation = QStringLiteral("701"),
            // Nothing is confirmed but the deletion, which is always asked.
            .asksConfirmations = false};
}

// The list and the record window read the same rights key, so both check one rights row. The three
// command texts pair index by index with their names.
lumiro::ui::ListWindow::Setup listSetup(const Session& s)
{
    lumiro::ui::ListWindow::Setup setup;
    setup.objectName = QStringLiteral("frmGrelhaOcorrencias");
    setup.filterEnter = lumiro::ui::FilterEnter::ValueSearches;
    setup.captionText = txt::Ocorrencias_11573;
    setup.table = &occurrenceColumns();
    setup.commandTexts = {s.text(txt::Inserir), s.text(txt::Alterar), s.text(txt::Eliminar)};
    setup.commandNames = {QStringLiteral("Inserir"), QStringLiteral("Alterar"), QStringLiteral("Eliminar")};
    setup.clearEmptiesFilter = true;
    setup.rightsKey = OccurrenceRecord::rightsKey();
    setup.searchLocation = QStringLiteral("755");
    setup.openLocation = QStringLiteral("ERR0758");
    return setup;
}

// Keeps only the name of each row, in order, so that checkNamed compares the typed text against
// names and never against codes. Empty rows give an empty list.
QStringList namesOf(const NamedRows& rows)
{
    QStringList out;
    for (const auto& r : rows)
        out << r.second;
    return out;
}

} // namespace FILE_LOCAL
} // namespace

using lumiro::ui::MaskedBox;
using lumiro::ui::NamedCombo;
using lumiro::ui::named;

// The order matters: boxes first, then layout, then bindings, leave checks and connections, then
// the lookup lists, and start(keys, key) last. By the time a record is shown, every box is bound
// and the combos hold their rows.
OccurrenceWindow::OccurrenceWindow(Session& session, lumiro::ui::WindowRegistry* registry, records::Mode mode,
                                   const QStringList& keys, const QString& key, const QDateTime& now, QWidget* parent)
    : RecordFrame(session, mode, FILE_LOCAL::recordSetup(session), OccurrenceRecord(session, now), parent)
    , registry_(registry)
{
    using namespace lumiro::ui;
    using F = OccurrenceField;
    // A shortcut for the session's translated text of an id.
    const auto t = [&session](int id) { return session.text(id); };
    // Date boxes take the shared date mask and the given object name, and are owned by the window.
    const auto dateBox = [this](const char* name) { return named(new MaskedBox(formats::kDateMask, this), QString::fromLatin1(name)); };
    const auto timeBox = [this](const char* name) { return named(new MaskedBox(FILE_LOCAL::kTimeMask, this), QString::fromLatin1(name)); };

    // Editable without insertion: the text typed never becomes an item. It is checked against the
    // condominium list only when the box is left.
    condominio_ = named(new QComboBox(this), QStringLiteral("cboCondominio"));
    condominio_->setEditable(true);
    condominio_->setInsertPolicy(QComboBox::NoInsert);
    condominos_ = named(new QRadioButton(t(txt::Condominos_10457), this), QStringLiteral("optInquilino"));
    contactos_ = named(new QRadioButton(t(txt::Contactos_10558), this), QStringLiteral("optOutro"));
    filtra_ = named(new QCheckBox(t(txt::FiltrarPorCondominio), this), QStringLiteral("ChkFiltraCond"));
    contacto_ = named(new NamedCombo(this), QStringLiteral("cboContacto"));
    telefoneContacto_ = shownBox(this, QStringLiteral("mskTeleContacto"));
    tipo_ = named(new NamedCombo(this), QStringLiteral("cboOcorrencia"));
    equipamento_ = named(new QComboBox(this), QStringLiteral("cboEquipamento"));
    equipamento_->setEditable(true);
    equipamento_->setInsertPolicy(QComboBox::NoInsert);
    tipoIntervencao_ = named(new NamedCombo(this), QStringLiteral("cboTipoIntervencao"));
    descricao_ = memoBox(this, QStringLiteral("txtDescricaoOcor"));
    fornecedor_ = named(new NamedCombo(this), QStringLiteral("txtFornecedor"));
    telefoneFornecedor_ = shownBox(this, QStringLiteral("mskTelefone"));
    dataComunicacao_ = dateBox("mskDataComunicacao");
    horaComunicacao_ = timeBox("mskHoraComunicacao");
    tecnico_ = textBox(this, QStringLiteral("txtTecnico"), 40);
    dataInicio_ = dateBox("mskDatainicioInt");
    horaInicio_ = timeBox("mskHorainicioInt");
    dataFim_ = dateBox("mskDataFimInt");
    horaFim_ = timeBox("mskHoraFimInt");
    descIntervencao_ = memoBox(this, QStringLiteral("txtDescInter"));
    custo_ = amountBox(this, QStringLiteral("mkbCusto"), occurrences::costBox(), session.languageOffset);
    documento_ = textBox(this, QStringLiteral("txtDocumento"), 20);
    dataLancamento_ = dateBox("mskDataLancamento");
    // Not auto-default, like the pickers below, so a press of Enter in a box never triggers it.
    agendar_ = named(new QPushButton(QStringLiteral("..."), this), QStringLiteral("btnAgendar"));
    agendar_->setAutoDefault(false);
    numero_ = shownBox(this, QStringLiteral("txtOcorrencia"));
    dataOcorrencia_ = dateBox("mskDataOcorrencia");
    horaOcorrencia_ = timeBox("mskHoraOcorrencia");
    utilizador_ = shownBox(this, QStringLiteral("txtUtilizador"));
    // The pickers beside their boxes; made last, Tab reaches them after the
    // form's boxes and Enter, moving on from box to box, passes them by.
    const auto picker = [this](const char* name) {
        auto* b = named(new QPushButton(QStringLiteral("..."), this), QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    escolheCondominio_ = picker("CmdRegCondominios");
    escolheContacto_ = picker("Command3");
    escolheTipo_ = picker("CmdRegOcorrencia");
    escolheFornecedor_ = picker("CmdRegFornecedor");
    // Names and texts that reach the queries and the sheet never hold an
    // apostrophe.
    for (QLineEdit* box : {tecnico_, documento_})
        filtraTexto(box);
    // The list is typed explicitly because it mixes QComboBox and NamedCombo pointers, from which
    // a braced list cannot deduce one element type.
    for (QComboBox* box : std::initializer_list<QComboBox*>{condominio_, contacto_, tipo_, fornecedor_, equipamento_,
                                                            tipoIntervencao_})
        filtraTexto(box);
    for (QPlainTextEdit* box : {descricao_, descIntervencao_})
        filtraTexto(box);
    // A cost entered is typed over whole.
    selectsOnEntry(custo_);

    // The box gets stretch 1 and takes the spare width, while the picker button keeps its natural
    // size.
    const auto withPicker = [](QWidget* box, QPushButton* button) {
        auto* row = new QHBoxLayout;
        row->addWidget(box, 1);
        row->addWidget(button);
        return row;
    };
    auto* ocorrencia = new QGroupBox(t(txt::Ocorrencia), this);
    auto* ol = new QFormLayout(ocorrencia);
    ol->addRow(t(txt::Condominio), withPicker(condominio_, escolheCondominio_));
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(condominos_);
    kinds->addWidget(contactos_);
    kinds->addWidget(filtra_);
    kinds->addStretch(1);
    ol->addRow(QString(), kinds);
    ol->addRow(t(txt::Contacto), withPicker(contacto_, escolheContacto_));
    ol->addRow(t(txt::Telefone), telefoneContacto_);
    ol->addRow(t(txt::Ocorrencia), withPicker(tipo_, escolheTipo_));
    ol->addRow(t(txt::Equipamento), equipamento_);
    ol->addRow(t(txt::TipoIntervencao), tipoIntervencao_);
    ol->addRow(t(txt::Descricao_10696), descricao_);
    auto* participacao = new QGroupBox(t(txt::ParticipacaoAoFornecedor).trimmed(), this);
    auto* pl = new QFormLayout(participacao);
    pl->addRow(t(txt::Fornecedor), withPicker(fornecedor_, escolheFornecedor_));
    pl->addRow(t(txt::Telefone), telefoneFornecedor_);
    auto* notice = new QHBoxLayout;
    notice->addWidget(dataComunicacao_);
    notice->addWidget(horaComunicacao_);
    notice->addStretch(1);
    pl->addRow(t(txt::DataEHora), notice);
    auto* intervencao = new QGroupBox(t(txt::Intervencao).trimmed(), this);
    // Column 0 holds the labels. Row 1 puts date and hour headings over columns 1 and 2 for the
    // start and end rows. The technician and the description span three columns.
    auto* il = new QGridLayout(intervencao);
    il->addWidget(new QLabel(t(txt::Tecnico), intervencao), 0, 0);
    il->addWidget(tecnico_, 0, 1, 1, 3);
    il->addWidget(new QLabel(t(txt::Data).trimmed(), intervencao), 1, 1);
    il->addWidget(new QLabel(t(txt::Hora), intervencao), 1, 2);
    il->addWidget(new QLabel(t(txt::Inicio), intervencao), 2, 0);
    il->addWidget(dataInicio_, 2, 1);
    il->addWidget(horaInicio_, 2, 2);
    il->addWidget(new QLabel(t(txt::Conclusao), intervencao), 3, 0);
    il->addWidget(dataFim_, 3, 1);
    il->addWidget(horaFim_, 3, 2);
    il->addWidget(new QLabel(t(txt::Descricao_10696), intervencao), 4, 0);
    il->addWidget(descIntervencao_, 4, 1, 1, 3);
    il->addWidget(new QLabel(t(txt::Custo), intervencao), 5, 0);
    il->addWidget(custo_, 5, 1);
    il->addWidget(new QLabel(t(txt::Documento), intervencao), 6, 0);
    il->addWidget(documento_, 6, 1);
    il->addWidget(new QLabel(t(txt::LancadoEm), intervencao), 7, 0);
    il->addWidget(dataLancamento_, 7, 1);
    il->addWidget(agendar_, 7, 2);
    registo_ = named(new QGroupBox(t(txt::Registo).trimmed(), this), QStringLiteral("FrameRegisto"));
    auto* rl = new QFormLayout(registo_);
    rl->addRow(t(txt::Numero), numero_);
    auto* registration = new QHBoxLayout;
    registration->addWidget(dataOcorrencia_);
    registration->addWidget(horaOcorrencia_);
    registration->addStretch(1);
    rl->addRow(t(txt::DataEHora), registration);
    rl->addRow(t(txt::Utilizador), utilizador_);
    auto* right = new QVBoxLayout;
    right->addWidget(participacao);
    right->addWidget(intervencao);
    right->addWidget(registo_);
    auto* columns = new QHBoxLayout;
    columns->addWidget(ocorrencia, 1);
    columns->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(commandRow());
    layout->addLayout(columns);
    resize(900, 620);
    // A new occurrence shows no number.
    if (mode == records::Mode::Insert)
        rl->setRowVisible(numero_, false);

    // Each b.* call pairs a box with an OccurrenceForm member in both directions. The number and
    // the user are bound without bind, so no OccurrenceField names them.
    auto& b = boxes();
    b.text(numero_, &OccurrenceForm::numero);
    bind(F::Condominio, b.comboText(condominio_, &OccurrenceForm::condominio));
    // The reporter's kind and its list come before the reporter shown.
    b.add(
        [this](OccurrenceForm& f) {
            // Anything but the contacts button means Payer. Payers are always filtered by
            // condominium: with the check box clear, Payer still gives filtraCondominio true.
            f.reporter = contactos_->isChecked() ? Reporter::Contact : Reporter::Payer;
            f.filtraCondominio = f.reporter == Reporter::Payer || filtra_->isChecked();
        },
        [this](const OccurrenceForm& f) {
            (f.reporter == Reporter::Contact ? contactos_ : condominos_)->setChecked(true);
            filtra_->setChecked(f.filtraCondominio);
            filtra_->setVisible(f.reporter == Reporter::Contact);
            fillReporters();
            fillEquipment();
        });
    bind(F::Contacto, b.keyed(contacto_, &OccurrenceForm::codContacto, &OccurrenceForm::contacto));
    bind(F::Tipo, b.keyed(tipo_, &OccurrenceForm::idTipo, &OccurrenceForm::tipo));
    b.add(
        [this](OccurrenceForm& f) {
            f.equipamento = equipamento_->currentText();
            // The item chosen while the text is its name; else the save
            // finds the item by the name typed.
            const int i = equipamento_->currentIndex();
            // For example, item "Lift" with data "L1" chosen and left untouched gives code "L1".
            // If the user then types "Lift 2", the text no longer equals the item's, so the code
            // is empty.
            f.codEquipamento = i >= 0 && f.equipamento == equipamento_->itemText(i) ? equipamento_->itemData(i).toString()
                                                                                    : QString();
        },
        [this](const OccurrenceForm& f) {
            const int i = equipamento_->findData(f.codEquipamento);
            // An empty code leaves no item selected, and so does a code that findData does not
            // find (-1). setEditText then shows the stored name alone.
            equipamento_->setCurrentIndex(f.codEquipamento.isEmpty() ? -1 : i);
            equipamento_->setEditText(f.equipamento);
        });
    // The custom binding above returns nothing to pass, so the field is tied to the combo itself.
    bind(F::Equipamento, equipamento_);
    bind(F::TipoIntervencao, b.keyed(tipoIntervencao_, &OccurrenceForm::idTipoIntervencao, &OccurrenceForm::tipoIntervencao));
    bind(F::Descricao, b.text(descricao_, &OccurrenceForm::descricao));
    bind(F::Fornecedor, b.keyed(fornecedor_, &OccurrenceForm::codFornecedor, &OccurrenceForm::fornecedor));
    bind(F::DataComunicacao, b.masked(dataComunicacao_, &OccurrenceForm::dataComunicacao));
    bind(F::HoraComunicacao, b.masked(horaComunicacao_, &OccurrenceForm::horaComunicacao));
    bind(F::Tecnico, b.text(tecnico_, &OccurrenceForm::tecnico));
    bind(F::DataInicio, b.masked(dataInicio_, &OccurrenceForm::dataInicio));
    bind(F::HoraInicio, b.masked(horaInicio_, &OccurrenceForm::horaInicio));
    bind(F::DataFim, b.masked(dataFim_, &OccurrenceForm::dataFim));
    bind(F::HoraFim, b.masked(horaFim_, &OccurrenceForm::horaFim));
    bind(F::DescIntervencao, b.text(descIntervencao_, &OccurrenceForm::descIntervencao));
    bind(F::Custo, b.text(custo_, &OccurrenceForm::custo));
    bind(F::Documento, b.text(documento_, &OccurrenceForm::documento));
    bind(F::DataLancamento, b.masked(dataLancamento_, &OccurrenceForm::dataLancamento));
    bind(F::DataOcorrencia, b.masked(dataOcorrencia_, &OccurrenceForm::dataOcorrencia));
    bind(F::HoraOcorrencia, b.masked(horaOcorrencia_, &OccurrenceForm::horaOcorrencia));
    b.text(utilizador_, &OccurrenceForm::utilizador);
    setHomeField(F::Condominio);

    // The leave checks.
    onLeave(condominio_->lineEdit(), QStringLiteral("700"), [this] {
        // On acceptance (no refusal) the reporter and equipment lists are refilled at once. A
        // refusal is returned for onLeave to report.
        const records::Refusal r = OccurrenceRecord::checkNamed(
            condominio_->currentText(), OccurrenceRecord::condominiums(session_.db()), txt::CondominioInexistente_10446,
            OccurrenceField::Condominio);
        if (!r)
            condominiumAccepted();
        return r;
    });
    onLeave(contacto_->lineEdit(), QStringLiteral("700"), [this] {
        // The kind and the filter are worked out exactly as fillReporters does. The typed reporter
        // must therefore be one the combo itself could offer, and the refusal text depends on the
        // kind.
        const Reporter kind = contactos_->isChecked() ? Reporter::Contact : Reporter::Payer;
        return OccurrenceRecord::checkNamed(contacto_->currentText(), FILE_LOCAL::namesOf(OccurrenceRecord::reporters(
                                                session_.db(), kind, kind == Reporter::Payer || filtra_->isChecked(),
                                                condominio_->currentText())),
                                            OccurrenceRecord::unknownText(kind), OccurrenceField::Contacto);
    });
    onLeave(tipo_->lineEdit(), QStringLiteral("700"), [this] {
        return OccurrenceRecord::checkNamed(tipo_->currentText(), FILE_LOCAL::namesOf(OccurrenceRecord::types(session_.db())),
                                            txt::OcorrenciaInexistente, OccurrenceField::Tipo);
    });
    onLeave(fornecedor_->lineEdit(), QStringLiteral("700"), [this] {
        return OccurrenceRecord::checkNamed(fornecedor_->currentText(),
                                            FILE_LOCAL::namesOf(OccurrenceRecord::suppliers(session_.db())),
                                            txt::TerceiroInexistente, OccurrenceField::Fornecedor);
    });
    // The init-captures copy the box and field of each pair into its own lambda, so each check
    // reads its own box.
    for (auto [box, field] : {std::pair{dataOcorrencia_, F::DataOcorrencia}, {dataComunicacao_, F::DataComunicacao},
                              {dataInicio_, F::DataInicio}, {dataFim_, F::DataFim}})
        onLeave(box, QStringLiteral("700"),
                [box = box, field = field] { return OccurrenceRecord::checkDate(box->maskedText(), field); });
    for (auto [box, field] : {std::pair{horaOcorrencia_, F::HoraOcorrencia}, {horaComunicacao_, F::HoraComunicacao},
                              {horaInicio_, F::HoraInicio}, {horaFim_, F::HoraFim}})
        onLeave(box, QStringLiteral("700"),
                [box = box, field = field] { return OccurrenceRecord::checkTime(box->maskedText(), field); });
    // leaveCost receives the typed cost by reference, so it can rewrite the text as well as refuse
    // it.
    onLeaveCorrecting(custo_, QStringLiteral("1262"), [](QString& text) { return OccurrenceRecord::leaveCost(text); });

    // activated fires only on a user's choice from the list, not when code changes the index.
    // Filling the combo therefore never triggers a refill.
    connect(condominio_, qOverload<int>(&QComboBox::activated), this, [this] { condominiumAccepted(); });
    connect(condominos_, &QRadioButton::clicked, this, &OccurrenceWindow::reporterKindChosen);
    connect(contactos_, &QRadioButton::clicked, this, &OccurrenceWindow::reporterKindChosen);
    connect(filtra_, &QCheckBox::clicked, this, [this] { run(QStringLiteral("700"), [this] { fillReporters(); }); });
    // Key 0 means no row is chosen, and then the phone is left as it is. Otherwise the phones are
    // read for the reporter kind currently selected.
    connect(contacto_, qOverload<int>(&QComboBox::activated), this, [this] {
        if (contacto_->key() == 0)
            return;
        run(QStringLiteral("700"), [this] {
            telefoneContacto_->setText(OccurrenceRecord::phones(
                session_.db(), contactos_->isChecked() ? Reporter::Contact : Reporter::Payer, contacto_->key()));
        });
    });
    connect(fornecedor_, qOverload<int>(&QComboBox::activated), this, [this] {
        if (fornecedor_->key() == 0)
            return;
        run(QStringLiteral("700"),
            [this] { telefoneFornecedor_->setText(OccurrenceRecord::supplierPhones(session_.db(), fornecedor_->key())); });
    });
    // The delete command's own handler is replaced by askRemove, so deletion always goes through
    // the confirmation.
    if (QAction* remove = command(Delete)) {
        disconnect(remove, &QAction::triggered, this, nullptr);
        connect(remove, &QAction::triggered, this, &OccurrenceWindow::askRemove);
    }
    connect(command(GravarImprimir), &QAction::triggered, this, &OccurrenceWindow::saveAndPrint);
    connect(command(AlterarDataRegisto), &QAction::triggered, this, &OccurrenceWindow::unlockRegistration);
    connect(command(FecharOcorrencia), &QAction::triggered, this, &OccurrenceWindow::closeOccurrence);
    // currentTextChanged also fires on each keystroke and on programmatic edits. While inserting,
    // Close becomes available as soon as a condominium name appears.
    connect(condominio_, &QComboBox::currentTextChanged, this, &OccurrenceWindow::enableClosing);
    connect(agendar_, &QPushButton::clicked, this, &OccurrenceWindow::schedulePosting);
    connect(escolheCondominio_, &QPushButton::clicked, this, &OccurrenceWindow::pickCondominium);
    connect(escolheContacto_, &QPushButton::clicked, this, &OccurrenceWindow::pickReporter);
    connect(escolheTipo_, &QPushButton::clicked, this, &OccurrenceWindow::pickType);
    connect(escolheFornecedor_, &QPushButton::clicked, this, &OccurrenceWindow::pickSupplier);
    connect(this, &RecordWindow::removed, this, [this] { inform(txt::RegistoEliminado); });

    // addItems on an empty combo makes the first item current, so the edit text is cleared again
    // afterwards. Registration dates may be changed only when a rights row exists and grants
    // alter.
    run(QStringLiteral("703"), [this, &session] {
        db::Database& db = session.db();
        condominio_->addItems(OccurrenceRecord::condominiums(db));
        condominio_->setEditText(QString());
        tipo_->setRows(OccurrenceRecord::types(db));
        fornecedor_->setRows(OccurrenceRecord::suppliers(db));
        tipoIntervencao_->setRows(OccurrenceRecord::interventionTypes(db));
        const std::optional<rights::RightsRow> row = rights::readRow(db, session.userCode, OccurrenceRecord::rightsKey());
        mayChangeRegistration_ = row && row->alterar;
    });
    start(keys, key);
}

OccurrenceWindow::~OccurrenceWindow()
{
    // A box left as the window goes runs no check: the form is gone by then.
    for (QLineEdit* box : findChildren<QLineEdit*>())
        box->blockSignals(true);
}

// filledFor_ records which condominium the reporter list was filled for; condominiumAccepted
// compares against it to decide whether the choices stay.
void OccurrenceWindow::fillReporters()
{
    const Reporter kind = contactos_->isChecked() ? Reporter::Contact : Reporter::Payer;
    filledFor_ = condominiumCode(condominio_->currentText());
    contacto_->setRows(OccurrenceRecord::reporters(session_.db(), kind, kind == Reporter::Payer || filtra_->isChecked(),
                                                   condominio_->currentText()));
}

// Each item shows the name and carries the code as its data, which the binding matches with
// findData. No item is left selected.
void OccurrenceWindow::fillEquipment()
{
    equipamento_->clear();
    for (const auto& [code, name] : OccurrenceRecord::equipment(session_.db(), condominio_->currentText()))
        equipamento_->addItem(name, code);
    equipamento_->setCurrentIndex(-1);
}

// Switching kind clears the reporter and its phone, because the old key belongs to the other list.
// enablePickers runs afterwards because the reporter picker's list depends on the radio button.
void OccurrenceWindow::reporterKindChosen()
{
    run(QStringLiteral("700"), [this] {
        const bool contacts = contactos_->isChecked();
        // The condominium's payers are always those of the condominium.
        if (!contacts)
            filtra_->setChecked(true);
        filtra_->setVisible(contacts);
        fillReporters();
        contacto_->setChoice(0, QString());
        telefoneContacto_->clear();
    });
    enablePickers();
}

// Does nothing while the window is not editable. The form is read before the refill so the old
// reporter and equipment can be restored. For example, with filledFor_ "12" and "12" accepted
// again, both are kept; accepting "15" clears the reporter and its phone.
void OccurrenceWindow::condominiumAccepted()
{
    if (!editable())
        return;
    run(QStringLiteral("700"), [this] {
        const OccurrenceForm before = form();
        // The condominium whose lists the boxes hold, or the one of the row
        // loaded or saved last: the choices are kept.
        const QString code = condominiumCode(condominio_->currentText());
        // Matching the last loaded or saved condominium also counts as the same, so leaving the
        // box of a row just shown does not wipe its reporter.
        const bool same = code == filledFor_ || code == condominiumCode(lastCondominium_);
        fillReporters();
        fillEquipment();
        if (same) {
            contacto_->setChoice(before.codContacto, before.contacto);
            const int i = equipamento_->findData(before.codEquipamento);
            if (i >= 0)
                equipamento_->setCurrentIndex(i);
        } else {
            contacto_->setChoice(0, QString());
            telefoneContacto_->clear();
        }
    });
}

// Each row shown locks the registration date again and remembers its condominium. The phones are
// cleared first and then read only for non-zero keys, so a row without a reporter shows no stale
// number. A load warning, if any, comes after.
void OccurrenceWindow::showing(const OccurrenceForm& form)
{
    lastCondominium_ = form.condominio;
    registrationUnlocked_ = false;
    telefoneContacto_->clear();
    telefoneFornecedor_->clear();
    run(QStringLiteral("702"), [this, &form] {
        if (form.codContacto != 0)
            telefoneContacto_->setText(OccurrenceRecord::phones(session_.db(), form.reporter, form.codContacto));
        if (form.codFornecedor != 0)
            telefoneFornecedor_->setText(OccurrenceRecord::supplierPhones(session_.db(), form.codFornecedor));
    });
    if (form.loadWarning != 0)
        warn(form.loadWarning);
}

// The registration date and hour follow only the unlock flag, whatever the mode. Number and user
// are never editable. Delete is enabled in every mode but Consult. Save-and-print needs Insert or
// Alter. Scheduling also needs the agenda window to be registered.
void OccurrenceWindow::applyEnabling()
{
    RecordFrame::applyEnabling();
    for (QWidget* w : std::initializer_list<QWidget*>{condominos_, contactos_, filtra_})
        w->setEnabled(editable());
    const bool registration = registrationUnlocked_;
    dataOcorrencia_->setEnabled(registration);
    horaOcorrencia_->setEnabled(registration);
    numero_->setEnabled(false);
    utilizador_->setEnabled(false);
    const bool writes = mode() == records::Mode::Insert || mode() == records::Mode::Alter;
    if (QAction* remove = command(Delete))
        remove->setEnabled(mode() != records::Mode::Consult);
    if (QAction* print = command(GravarImprimir))
        print->setEnabled(writes);
    if (QAction* unlock = command(AlterarDataRegisto))
        unlock->setEnabled(mayChangeRegistration_);
    enableClosing();
    agendar_->setEnabled(writes && agendaAvailable());
    enablePickers();
}

// Called again after a kind change, because the reporter picker's list then changes.
void OccurrenceWindow::enablePickers()
{
    // A picker whose list nobody registered stays off, saying why.
    for (auto [button, list] : {std::pair{escolheCondominio_, FILE_LOCAL::kCondominios}, {escolheContacto_, reporterList()},
                                {escolheTipo_, tiposOcorrencia().listName},
                                {escolheFornecedor_, windows::Fornecedores::name()}}) {
        const bool registered = registry_ && registry_->has(list);
        button->setEnabled(editable() && registered);
        button->setToolTip(registered ? QString() : lumiro::ui::WindowRegistry::unavailableText(session_.languageOffset));
    }
}

bool OccurrenceWindow::holdsOccurrence() const
{
    // Altering: the occurrence loaded. Inserting: the one being typed once
    // its condominium is named; the form emptied after a save holds none.
    if (mode() == records::Mode::Alter)
        return true;
    return mode() == records::Mode::Insert && !condominio_->currentText().trimmed().isEmpty();
}

void OccurrenceWindow::enableClosing()
{
    if (QAction* closing = command(FecharOcorrencia))
        closing->setEnabled(holdsOccurrence());
}

// On insert the new number is shown and announced. lastCondominium_ is updated so the next
// condominium check keeps the choices. Maintenance is offered for the new key when inserting, and
// for the form's number otherwise. The sheet is printed only when printing_ is set and a key came
// back, and printing_ is cleared before the base class runs.
void OccurrenceWindow::afterSave(const records::Result& result)
{
    const bool inserting = mode() == records::Mode::Insert;
    if (inserting) {
        numero_->setText(result.key);
        lumiro::ui::mostraMensagem(this, session_.text(txt::AOcorrenciaFoiGravadaComO) + QLatin1Char(' ') + result.key,
                                   MessageKind::Information, session_.languageOffset);
    }
    lastCondominium_ = form().condominio;
    scheduleMaintenance(inserting ? result.key : form().numero);
    if (printing_ && !result.key.isEmpty()) {
        printing_ = false;
        run(QStringLiteral("705"), [this, &result] {
            lumiro::ui::report::showReport(this, session_, kOccurrenceSheet, OccurrenceSheetOptions{result.key.toLongLong()});
        });
    }
    printing_ = false;
    RecordFrame::afterSave(result);
}

// printing_ is true only for the duration of save(), so only an afterSave reached from this
// command prints. The flag is cleared again even if no save happens.
void OccurrenceWindow::saveAndPrint()
{
    printing_ = true;
    save();
    printing_ = false;
}

// Removes only after an explicit yes to the occurrence-specific question.
void OccurrenceWindow::askRemove()
{
    if (lumiro::ui::pergunta(this, session_.text(txt::ConfirmaEliminarOcorrencia), session_.languageOffset, true))
        remove();
}

// After a yes, updateEnabling lets applyEnabling enable the registration date and hour. The next
// row shown locks them again.
void OccurrenceWindow::unlockRegistration()
{
    if (!lumiro::ui::pergunta(this, session_.text(txt::AlterarADataDeRegistoDa), session_.languageOffset, true))
        return;
    registrationUnlocked_ = true;
    updateEnabling();
    dataOcorrencia_->setFocus();
}

// The dialog receives all eight dates and hours. Only the six notice, start and end values are
// written back, and only into the boxes: nothing is saved until the user saves.
void OccurrenceWindow::closeOccurrence()
{
    if (!holdsOccurrence())
        return;
    const OccurrenceForm f = form();
    const ClosingBoxes record{f.dataOcorrencia, f.horaOcorrencia, f.dataComunicacao, f.horaComunicacao,
                              f.dataInicio,     f.horaInicio,     f.dataFim,         f.horaFim};
    OccurrenceClosingDialog dialog(session_, record, QDateTime::currentDateTime(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const ClosingBoxes& c = dialog.closed();
    dataComunicacao_->setMaskedText(c.dataComunicacao);
    horaComunicacao_->setMaskedText(c.horaComunicacao);
    dataInicio_->setMaskedText(c.dataInicio);
    horaInicio_->setMaskedText(c.horaInicio);
    dataFim_->setMaskedText(c.dataFim);
    horaFim_->setMaskedText(c.horaFim);
}

bool OccurrenceWindow::agendaAvailable() const
{
    return registry_ && registry_->has(windows::Agenda::name());
}

// Callers check agendaAvailable first, since registry_ is dereferenced here. The task starts at
// midnight of the given date and carries the condominium code taken from the box.
void OccurrenceWindow::openAgenda(const QDate& date, const QString& notes)
{
    windows::Agenda agenda;
    agenda.tipo = 1;
    agenda.data = QDateTime(date, QTime(0, 0));
    agenda.condominio = condominiumCode(condominio_->currentText());
    agenda.obs = notes;
    registry_->openModal(windows::Agenda::name(), {&session_, this, QString(), agenda, std::nullopt});
}

// Nothing is asked unless maintenanceDate yields a date for this occurrence. The task notes are
// built from the texts currently in the type, equipment, description and supplier boxes.
void OccurrenceWindow::scheduleMaintenance(const QString& numero)
{
    if (!agendaAvailable())
        return;
    run(QStringLiteral("705"), [this, &numero] {
        const std::optional<QDate> date =
            OccurrenceRecord::maintenanceDate(session_.db(), numero.toLongLong(), QDate::currentDate());
        if (!date || !lumiro::ui::pergunta(this, session_.text(txt::PretendeAgendarUmaNovaTarefaDe), session_.languageOffset))
            return;
        openAgenda(*date, maintenanceNotes(tipo_->currentText(), equipamento_->currentText(), descricao_->toPlainText(),
                                           fornecedor_->currentText(), session_.languageOffset));
    });
}

// The task date comes from postingTaskDate, given the posting date typed and today; the task has
// no notes.
void OccurrenceWindow::schedulePosting()
{
    if (!agendaAvailable())
        return;
    run(QStringLiteral("700"),
        [this] { openAgenda(postingTaskDate(dataLancamento_->maskedText(), QDate::currentDate()), QString()); });
}

// The contacts list, or the payers list otherwise, matching the radio buttons.
QString OccurrenceWindow::reporterList() const
{
    return contactos_->isChecked() ? windows::Contactos::name() : FILE_LOCAL::kPagadores;
}

// Returns an empty result, and opens nothing, when there is no registry, the list is not
// registered, the window is not editable or the box is disabled.
lumiro::ui::PickerResult OccurrenceWindow::pick(const QString& name, QWidget* box)
{
    if (!registry_ || !registry_->has(name) || !editable() || !box->isEnabled())
        return {};
    return registry_->pick(name, session_, this, QString());
}

// The condominium list is reloaded whether or not a choice was made, keeping the typed text, so a
// condominium added in the picker is offered too. A chosen key is trimmed and matched against the
// code of each item. For example, key " 12 " becomes "12" and selects the item whose code is "12",
// then refills the dependent lists.
void OccurrenceWindow::pickCondominium()
{
    const lumiro::ui::PickerResult chosen = pick(FILE_LOCAL::kCondominios, condominio_);
    run(QStringLiteral("700"), [this, &chosen] {
        // A condominium added there is offered too.
        const QString typed = condominio_->currentText();
        condominio_->clear();
        condominio_->addItems(OccurrenceRecord::condominiums(session_.db()));
        condominio_->setCurrentIndex(-1);
        condominio_->setEditText(typed);
        if (!chosen.chosen())
            return;
        const QString code = chosen.key.trimmed();
        for (int i = 0; i < condominio_->count(); ++i)
            if (condominiumCode(condominio_->itemText(i)) == code) {
                condominio_->setCurrentIndex(i);
                condominiumAccepted();
                return;
            }
        // One that is not active: the box refuses it as it is left.
        condominio_->setEditText(code + QStringLiteral(" - ") + chosen.name);
    });
    condominio_->setFocus();
}

// The kind is read before the picker opens, so the phone is looked up for the list that was
// actually opened. pickInto refills the reporters through the lambda, and a non-zero key means a
// row was chosen.
void OccurrenceWindow::pickReporter()
{
    if (!editable() || !contacto_->isEnabled())
        return;
    const Reporter kind = contactos_->isChecked() ? Reporter::Contact : Reporter::Payer;
    if (const std::int64_t key =
            pickInto(registry_, contacto_, reporterList(), QStringLiteral("700"), [this] { fillReporters(); }))
        run(QStringLiteral("700"),
            [&] { telefoneContacto_->setText(OccurrenceRecord::phones(session_.db(), kind, key)); });
}

// Only the type list is refreshed after picking; types have no phone to show.
void OccurrenceWindow::pickType()
{
    if (!editable() || !tipo_->isEnabled())
        return;
    pickInto(registry_, tipo_, tiposOcorrencia().listName, QStringLiteral("700"),
             [this] { tipo_->setRows(OccurrenceRecord::types(session_.db())); });
}

// After a choice the supplier list is refreshed and the chosen supplier's phones are shown.
void OccurrenceWindow::pickSupplier()
{
    if (!editable() || !fornecedor_->isEnabled())
        return;
    if (const std::int64_t key = pickInto(registry_, fornecedor_, windows::Fornecedores::name(), QStringLiteral("700"),
                                          [this] { fornecedor_->setRows(OccurrenceRecord::suppliers(session_.db())); }))
        run(QStringLiteral("700"),
            [&] { telefoneFornecedor_->setText(OccurrenceRecord::supplierPhones(session_.db(), key)); });
}

// Index 0 of the filter combo means active occurrences and index 1 means all. A condominium-code
// filter is preset with an empty value, and a first search runs at once.
OccurrenceListWindow::OccurrenceListWindow(Session& session, lumiro::ui::WindowRegistry* registry,
                                           const lumiro::ui::WindowRequest& request)
    : ListWindow(session, FILE_LOCAL::listSetup(session), request.rights, request.parent)
    , registry_(registry)
{
    activas_ = named(new QComboBox(this), QStringLiteral("cmbOcorrencias"));
    activas_->addItems({session.text(txt::Activas), session.text(txt::Todas)});
    activas_->setCurrentIndex(0);
    ownFilters()->addWidget(new QLabel(session.text(txt::Ocorrencia), this));
    ownFilters()->addWidget(activas_);
    connect(activas_, qOverload<int>(&QComboBox::activated), this, [this] { search(); });
    presetFilter(int(OccurrenceListField::CodCondominio), lists::Condition::Parte, QString());
    resize(900, 520);
    search();
}

// Any index but 1 counts as active, and the title follows. The query is built here only to catch a
// refusal: a filter it cannot read is reported, and the search is skipped.
void OccurrenceListWindow::search()
{
    const bool active = activas_->currentIndex() != 1;
    setWindowTitle(session_.text(active ? txt::OcorrenciasActivas : txt::Ocorrencias_11573));
    const OccurrenceQuery q = occurrenceQuery(session_.db().dialect(), filter(), active);
    if (!q.query) {
        lumiro::ui::mostraMensagem(this, session_, q.refusal, MessageKind::Warning);
        return;
    }
    ListWindow::search();
}

// Builds the same query as search; the column table's default query is only a fallback.
lists::ListQuery OccurrenceListWindow::query() const
{
    const OccurrenceQuery q = occurrenceQuery(session_.db().dialect(), filter(), activas_->currentIndex() != 1);
    // A filter that does not read was refused before the search.
    return q.query ? *q.query : occurrenceColumns().query();
}

// An existing occurrence opens only if occurrenceOpens allows it; otherwise a warning is shown and
// no window is returned. The window is created without a parent.
lumiro::ui::RecordWindow* OccurrenceListWindow::createRecord(records::Mode mode, const QStringList& keys,
                                                             const QString& key)
{
    if (mode != records::Mode::Insert) {
        if (!occurrenceOpens(session_.db(), key.toLongLong())) {
            lumiro::ui::mostraMensagem(this, inactiveCondominiumWarning(session_.languageOffset), MessageKind::Warning,
                                       session_.languageOffset);
            return nullptr;
        }
    }
    return new OccurrenceWindow(session_, registry_, mode, keys, key, QDateTime::currentDateTime());
}

} // namespace lumiro::occurrences::ui
