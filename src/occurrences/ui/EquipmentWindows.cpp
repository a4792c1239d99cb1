/*
 * Builds the equipment record window and its list window. EquipmentWindow lays out three groups:
 * the item, its acquisition, and its maintenance with one box per month. It ties each box to an
 * EquipmentForm member and EquipmentField, and checks the condominium, zone, supplier and both
 * dates on leave. Accepting a condominium reloads its zones, and so does showing a record. Loading
 * reads the lists and the user's alter right, which then also gates Gravar. Deletion goes through
 * a question, and the list window creates an EquipmentWindow for each record it opens.
 */
#include "EquipmentWindows.h"


#include "core/Dates.h"
#include "core/Formats.h"
#include "core/Rights.h"
#include "core/TextIds.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/InputFilters.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/MessageBox.h"
#include "core/ui/NamedCombo.h"
#include "occurrences/Types.h"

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
#include <QVBoxLayout>

namespace lumiro::occurrences::ui {

namespace {


lumiro::ui::RecordWindow::Setup equipmentSetup()
{
    // Toolbar shape without browsing; deleted records get the " !" suffix.
    return {.objectName = QStringLiteral("frmFichaEquipamento"),
            .captionText = txt::FichaDeEquipamento,
            .modeCaptions = {txt::InserirEquipamento, txt::AlterarEquipamento, txt::EliminarEquipamento,
                             txt::ConsultarEquipamento},
            .shape = lumiro::ui::RecordWindow::Shape::Toolbar,
            .browsing = false,
            .missingText = txt::RegistoInexistente,
            .escapeCloses = true,
            .deletionSuffix = QStringLiteral(" !"),
            .openLocation = QStringLiteral("703"),
            .browseLocation = QStringLiteral("702"),
            .saveLocation = QStringLiteral("705"),
            .removeLocation = QStringLiteral("705"),
            .cancelLocation = QStringLiteral("701"),
            // Nothing is confirmed but the deletion, which is always asked.
            .asksConfirmations = false};
}

// The list searches on Enter in the filter and empties the filter on clear. It uses the equipment
// rights key both for consulting and for its commands.
lumiro::ui::ListWindow::Setup equipmentListSetup(const Session& s)
{
    lumiro::ui::ListWindow::Setup setup;
    setup.objectName = QStringLiteral("frmListaEquipamentos");
    setup.filterEnter = lumiro::ui::FilterEnter::ValueSearches;
    setup.captionText = txt::Equipamentos;
    setup.table = &equipmentColumns();
    setup.commandTexts = {s.text(txt::Inserir), s.text(txt::Alterar), s.text(txt::Eliminar)};
    setup.commandNames = {QStringLiteral("Inserir"), QStringLiteral("Alterar"), QStringLiteral("Eliminar")};
    setup.clearEmptiesFilter = true;
    setup.consultKey = EquipmentRecord::rightsKey();
    setup.rightsKey = EquipmentRecord::rightsKey();
    setup.searchLocation = QStringLiteral("755");
    setup.openLocation = QStringLiteral("ERR0758");
    return setup;
}

} // namespace

EquipmentWindow::EquipmentWindow(Session& session, lumiro::ui::WindowRegistry* registry, records::Mode mode,
                                 const QStringList& keys, const QString& key, const QDate& today, QWidget* parent)
    : RecordFrame(session, mode, equipmentSetup(), EquipmentRecord(session, today), parent)
    , registry_(registry)
{
    using namespace lumiro::ui;
    // Shorthand for the session's texts in the layout below.
    const auto t = [&session](int id) { return session.text(id); };
    codigo_ = textBox(this, QStringLiteral("txtCodigo"), 20);
    nome_ = textBox(this, QStringLiteral("txtNome"), 50);
    tipo_ = named(new NamedCombo(this), QStringLiteral("cboTipoEquipamento"));
    tipos_ = named(new QPushButton(QStringLiteral("..."), this), QStringLiteral("CmdRegTpoEquipamento"));
    tipos_->setAutoDefault(false);
    condominio_ = named(new QComboBox(this), QStringLiteral("cboCondominio"));
    condominio_->setEditable(true);
    condominio_->setInsertPolicy(QComboBox::NoInsert);
    zona_ = named(new NamedCombo(this), QStringLiteral("cboZona"));
    localizacao_ = textBox(this, QStringLiteral("txtLocalizacao"), 100);
    obs_ = memoBox(this, QStringLiteral("txtObs"));
    aquisicao_ = named(new MaskedBox(formats::kDateMask, this), QStringLiteral("mskDataAquisicao"));
    fabricante_ = textBox(this, QStringLiteral("txtFabricante"), 50);
    docCompra_ = textBox(this, QStringLiteral("txtDocCompra"), 20);
    fornecedor_ = named(new NamedCombo(this), QStringLiteral("cboFornecedor"));
    inicio_ = named(new MaskedBox(formats::kDateMask, this), QStringLiteral("mskDataInicio"));
    // The texts and the lists never hold an apostrophe.
    for (QLineEdit* box : {codigo_, nome_, localizacao_, fabricante_, docCompra_})
        filtraTexto(box);
    // The explicit initializer_list is needed because the braces mix NamedCombo* and QComboBox*,
    // from which no single element type could be deduced.
    for (QComboBox* box : std::initializer_list<QComboBox*>{tipo_, condominio_, zona_, fornecedor_})
        filtraTexto(box);
    filtraTexto(obs_);

    auto* item = new QGroupBox(t(txt::Equipamento), this);
    auto* il = new QFormLayout(item);
    il->addRow(t(txt::Codigo_10403), codigo_);
    il->addRow(t(txt::Nome), nome_);
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(tipo_, 1);
    typeRow->addWidget(tipos_);
    il->addRow(t(txt::Tipo), typeRow);
    il->addRow(t(txt::Condominio), condominio_);
    il->addRow(t(txt::Zona), zona_);
    il->addRow(t(txt::Localizacao), localizacao_);
    il->addRow(t(txt::Observacoes_11565), obs_);
    auto* acquisition = new QGroupBox(t(txt::Aquisicao), this);
    auto* al = new QFormLayout(acquisition);
    al->addRow(t(txt::Data).trimmed(), aquisicao_);
    al->addRow(t(txt::Fabricante), fabricante_);
    al->addRow(t(txt::DocCompra), docCompra_);
    auto* maintenance = new QGroupBox(t(txt::Manutencao), this);
    auto* ml = new QFormLayout(maintenance);
    ml->addRow(t(txt::Fornecedor), fornecedor_);
    ml->addRow(t(txt::DataInicio), inicio_);
    auto* months = new QGridLayout;
    const char* names[] = {"ChkJan", "ChkFev", "ChkMar", "ChkAbr", "ChkMai", "ChkJun",
                           "ChkJul", "ChkAgo", "ChkSet", "ChkOut", "ChkNov", "ChkDez"};
    for (int m = 0; m < 12; ++m) {
        // Box m (0 for January) is named from names[m]. Its label above it in row 0 is the first
        // letter of month m + 1 in the session's language, and the box sits in row 1 of the same
        // column.
        meses_[std::size_t(m)] = named(new QCheckBox(maintenance), QString::fromLatin1(names[m]));
        months->addWidget(new QLabel(dates::monthName(m + 1, session.languageOffset).left(1), maintenance), 0, m,
                          Qt::AlignHCenter);
        months->addWidget(meses_[std::size_t(m)], 1, m, Qt::AlignHCenter);
    }
    ml->addRow(t(txt::Periodicidade), months);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(commandRow());
    layout->addWidget(item);
    layout->addWidget(acquisition);
    layout->addWidget(maintenance);
    resize(560, 620);

    auto& b = boxes();
    // Code is the key box and the home field; each bind registers the box the typed helper returns
    // for its field.
    bind(EquipmentField::Codigo, b.text(codigo_, &EquipmentForm::codigo));
    setKeyBox(codigo_);
    bind(EquipmentField::Nome, b.text(nome_, &EquipmentForm::nome));
    bind(EquipmentField::Tipo, b.keyed(tipo_, &EquipmentForm::idTipo, &EquipmentForm::tipo));
    bind(EquipmentField::Condominio, b.comboText(condominio_, &EquipmentForm::condominio));
    bind(EquipmentField::Zona, b.keyed(zona_, &EquipmentForm::codZona, &EquipmentForm::zona));
    bind(EquipmentField::Localizacao, b.text(localizacao_, &EquipmentForm::localizacao));
    bind(EquipmentField::Obs, b.text(obs_, &EquipmentForm::obs));
    bind(EquipmentField::DataAquisicao, b.masked(aquisicao_, &EquipmentForm::dataAquisicao));
    bind(EquipmentField::Fabricante, b.text(fabricante_, &EquipmentForm::fabricante));
    bind(EquipmentField::DocCompra, b.text(docCompra_, &EquipmentForm::docCompra));
    bind(EquipmentField::Fornecedor, b.keyed(fornecedor_, &EquipmentForm::codFornecedor, &EquipmentForm::fornecedor));
    bind(EquipmentField::DataInicio, b.masked(inicio_, &EquipmentForm::dataInicio));
    b.add(
        [this](EquipmentForm& f) {
            // Bit m of meses follows box m, so January is bit 0 and December bit 11.
            for (int m = 0; m < 12; ++m)
                f.meses.set(m, meses_[std::size_t(m)]->isChecked());
        },
        [this](const EquipmentForm& f) {
            for (int m = 0; m < 12; ++m)
                meses_[std::size_t(m)]->setChecked(f.meses[m]);
        });
    setHomeField(EquipmentField::Codigo);

    // The leave checks of the lists and the dates; a condominium accepted
    // offers its zones.
    onLeave(condominio_->lineEdit(), QStringLiteral("700"), [this] {
        // A Refusal that tests false means accepted; only then are the zones refilled, so a
        // refused condominium leaves the old zones in place.
        const records::Refusal r = EquipmentRecord::checkCondominium(session_.db(), condominio_->currentText());
        if (!r)
            fillZones(condominio_->currentText());
        return r;
    });
    onLeave(zona_->lineEdit(), QStringLiteral("700"), [this] {
        // The zone is checked against the condominium text in its box at that moment, not the
        // saved one.
        return EquipmentRecord::checkZone(session_.db(), condominio_->currentText(), zona_->currentText());
    });
    onLeave(fornecedor_->lineEdit(), QStringLiteral("700"),
            [this] { return EquipmentRecord::checkSupplier(session_.db(), fornecedor_->currentText()); });
    // Each lambda keeps its own box and field, copied when it is installed, so both dates keep
    // their own check and field.
    for (auto [box, field] : {std::pair{aquisicao_, EquipmentField::DataAquisicao},
                              std::pair{inicio_, EquipmentField::DataInicio}})
        onLeave(box, QStringLiteral("700"),
                [box = box, field = field] { return EquipmentRecord::checkDate(box->maskedText(), field); });
    // activated fires when an entry is chosen from the list, which may happen without leaving the
    // box, so the zones are refilled here too.
    connect(condominio_, qOverload<int>(&QComboBox::activated), this,
            [this] { run(QStringLiteral("700"), [this] { fillZones(condominio_->currentText()); }); });
    connect(tipos_, &QPushButton::clicked, this, &EquipmentWindow::openTypes);
    // The deletion asks first, whatever the settings say.
    if (QAction* remove = command(Delete)) {
        // Every connection from the action's triggered signal to this window is dropped, including
        // the frame's own deletion handler, so only askRemove runs.
        disconnect(remove, &QAction::triggered, this, nullptr);
        connect(remove, &QAction::triggered, this, &EquipmentWindow::askRemove);
    }
    // The message follows every completed removal, whichever path led to it.
    connect(this, &RecordWindow::removed, this, [this] { inform(txt::RegistoEliminado); });

    // Session is captured by reference, so this lambda may only be run while the constructor's
    // session argument is alive.
    run(QStringLiteral("703"), [this, &session] {
        db::Database& db = session.db();
        tipo_->setRows(EquipmentRecord::types(db));
        condominio_->addItems(EquipmentRecord::condominiums(db));
        condominio_->setEditText(QString());
        fornecedor_->setRows(EquipmentRecord::suppliers(db));
        const std::optional<rights::RightsRow> row = rights::readRow(db, session.userCode, EquipmentRecord::rightsKey());
        // No rights row for the user counts as no alter right.
        mayWrite_ = row && row->alterar;
    });
    start(keys, key);
}

// The argument is the condominium's text, not a box; the zones listed are those TaskRecord's
// sibling EquipmentRecord::zones finds for it.
void EquipmentWindow::fillZones(const QString& condominiumBox)
{
    zona_->setRows(EquipmentRecord::zones(session_.db(), condominiumBox));
}

void EquipmentWindow::showing(const EquipmentForm& form)
{
    // Refilled on each display, so the zone list matches the shown record's condominium before its
    // zone is written to the box.
    run(QStringLiteral("702"), [this, &form] { fillZones(form.condominio); });
}

void EquipmentWindow::applyEnabling()
{
    RecordFrame::applyEnabling();
    for (QCheckBox* m : meses_)
        m->setEnabled(editable());
    // The types button needs a registry that knows the equipment types' list.
    tipos_->setEnabled(editable() && registry_ && registry_->has(tiposEquipamento().listName));
    // "Gravar" needs the alter right, also to insert.
    if (QAction* save = command(Save))
        save->setEnabled(save->isEnabled() && mayWrite_);
}

void EquipmentWindow::afterSave(const records::Result& result)
{
    // Mode is read before the frame's handling, which may change it.
    if (mode() == records::Mode::Insert)
        inform(txt::OEquipamentoFoiGravado);
    RecordFrame::afterSave(result);
}

void EquipmentWindow::openTypes()
{
    if (!registry_)
        return;
    run(QStringLiteral("700"), [this] {
        // After the modal types window closes, the types are reloaded so the combo offers any type
        // added there.
        registry_->openModal(tiposEquipamento().listName, {&session_, this, QString(), {}, std::nullopt});
        tipo_->setRows(EquipmentRecord::types(session_.db()));
    });
}

void EquipmentWindow::askRemove()
{
    // Removal happens only when the question is answered yes.
    if (lumiro::ui::pergunta(this, session_.text(txt::ConfirmaEliminarEquipamento), session_.languageOffset, true))
        remove();
}

EquipmentListWindow::EquipmentListWindow(Session& session, lumiro::ui::WindowRegistry* registry,
                                         const lumiro::ui::WindowRequest& request)
    : ListWindow(session, equipmentListSetup(session), request.rights, request.parent)
    , registry_(registry)
{
    resize(760, 480);
    // The search runs at construction, so the list opens already filled.
    search();
}

lumiro::ui::RecordWindow* EquipmentListWindow::createRecord(records::Mode mode, const QStringList& keys,
                                                            const QString& key)
{
    // Each record opened gets a new window, dated with the current day, with no parent widget.
    return new EquipmentWindow(session_, registry_, mode, keys, key, QDate::currentDate());
}

} // namespace lumiro::occurrences::ui
