/*
 * Lists insurance policies and edits one. PolicyListWindow gives the generic list window its
 * setup, narrows the query by the chosen field, toggles a policy's activity from a context menu
 * and opens each record in a PolicyWindow. PolicyWindow binds its boxes to PolicyForm members,
 * keeps the insurer and condominium combos filled with the current names, refuses typed names that
 * are not among them and checks the dates on leaving. Opened with a condominium, it fixes that
 * condominium, hides the updates command and closes after a save; opened from the list, it browses
 * the list's keys.
 */
#include "PolicyWindows.h"

#include "core/WindowArguments.h"
#include "core/ComboValidators.h"
#include "core/Dates.h"
#include "core/Formats.h"
#include "core/TextIds.h"
#include "core/ui/Leaving.h"
#include "core/ui/BlockListModel.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/MessageBox.h"
#include "core/ui/Picker.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>

#include <functional>
#include <tuple>

namespace lumiro::budgets::ui {

namespace {

using lumiro::ui::DataGrid;

// Text ids in calendar order: index m names the month of checkbox m and of meses bit m.
const int kMonthNames[12] = {txt::Janeiro, txt::Fevereiro, txt::Marco, txt::Abril, txt::Maio, txt::Junho,
                             txt::Julho, txt::Agosto, txt::Setembro, txt::Outubro, txt::Novembro, txt::Dezembro};

lumiro::ui::ListWindow::Setup listSetup(const Session& s)
{
    const auto t = [&s](int id) { return s.text(id); };
    lumiro::ui::ListWindow::Setup setup;
    setup.objectName = QStringLiteral("frmSeguros");
    setup.captionText = txt::Seguros_11969;
    // A short list, read whole.
    setup.table = &Policies::columns();
    // kWhole reads the whole table in one block.
    setup.blockSize = lumiro::ui::BlockListModel::kWhole;
    setup.searchLocation = QStringLiteral("355");
    // The texts and the names follow the same command order.
    setup.commandTexts = {t(txt::Inserir), t(txt::Alterar), t(txt::Eliminar)};
    setup.commandNames = {QStringLiteral("Inserir"), QStringLiteral("Alterar"), QStringLiteral("Eliminar")};
    // Consulting a policy needs the insurance right itself.
    setup.consultKey = QString::fromLatin1(Policies::kRightsKey);
    setup.rightsKey = QString::fromLatin1(Policies::kRightsKey);
    setup.openLocation = QStringLiteral("ERR0361");
    setup.enterActsAsTab = true;
    return setup;
}

} // namespace

PolicyListWindow::PolicyListWindow(Session& session, lumiro::ui::WindowRegistry* registry,
                                   std::optional<rights::RightsRow> rights, QWidget* parent)
    : ListWindow(session, listSetup(session), rights, parent)
    , registry_(registry)
{
    activar_ = new QAction(session.text(txt::Activar), this);
    activar_->setObjectName(QStringLiteral("ActivarOp"));
    desactivar_ = new QAction(session.text(txt::Desactivar), this);
    desactivar_->setObjectName(QStringLiteral("DesactivarOp"));
    grid()->addAction(activar_);
    grid()->addAction(desactivar_);
    // With ActionsContextMenu, the grid's right-click menu shows these two actions.
    grid()->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(activar_, &QAction::triggered, this, [this] { setActivity(true); });
    connect(desactivar_, &QAction::triggered, this, [this] { setActivity(false); });
    resize(820, 460);
    // The list is read once the window is built.
    search();
}

lists::ListQuery PolicyListWindow::query() const
{
    const std::optional<int> field = chosenField();
    std::optional<Policies::Filter> filter;
    // Field indexes 0 to 2 map to a Policies::Filter; any other index, or none chosen, gives no
    // filter.
    if (field && *field >= 0 && *field <= 2)
        filter = Policies::Filter(*field);
    return Policies::listQuery(session_.db().dialect(), filter, condition(), filterValue());
}

void PolicyListWindow::setActivity(bool on)
{
    const QString key = grid()->currentKey();
    // With no current row the key is empty and nothing happens.
    if (key.isEmpty())
        return;
    records::Result result;
    // When runAction reports a failure, the function returns with no warning and no new search.
    if (!lumiro::ui::runAction(this, session_, QStringLiteral("ERR0361"), [&] {
            result = on ? Policies::activate(session_, key.toLongLong()) : Policies::deactivate(session_, key.toLongLong());
        }))
        return;
    if (!result.isDone())
        lumiro::ui::mostraMensagem(this, session_, result.refusal.textId, MessageKind::Warning);
    // The list is searched again after a refusal too, so it shows each policy's activity as
    // stored.
    search();
}

lumiro::ui::RecordWindow* PolicyListWindow::createRecord(records::Mode mode, const QStringList& keys, const QString& key)
{
    // The opening carries no condominium, so the record window browses keys, starting with key.
    return new PolicyWindow(session_, registry_, mode, {keys, key, {}, {}});
}

// The window browses only when opened without a condominium; PolicyRecord gets the condominium and
// its name, both empty when opened from the list.
PolicyWindow::PolicyWindow(Session& session, lumiro::ui::WindowRegistry* registry, records::Mode mode, Opening opening,
                           QWidget* parent)
    : RecordFrame(session, mode,
                   {.objectName = QStringLiteral("frmSeguro"),
                    .captionText = txt::ApoliceDeSeguro,
                    .modeCaptions = {txt::InserirSeguro, txt::AlterarSeguro, txt::EliminarSeguro, txt::ConsultarSeguro_12701},
                    .extraCommands = {session.text(txt::Actualizacoes)},
                    .extraCommandNames = {QStringLiteral("VerActual")},
                    .browsing = opening.condominio.isEmpty(),
                    .browsedCaption = txt::ConsultarSeguro_10525,
                    .firstRowSuffix = QStringLiteral("!"),
                    .emptyListText = txt::TabelaVazia,
                    .missingText = txt::RegistoInexistente,
                    .deleteQuestion = txt::AoEliminarOSeguroEliminaTambem,
                    .deleteQuestionEnd = txt::ConfirmaEliminar,
                    .openLocation = QStringLiteral("803"),
                    .browseLocation = QStringLiteral("1411"),
                    .saveLocation = QStringLiteral("1412"),
                    .removeLocation = QStringLiteral("1412"),
                    .cancelLocation = QStringLiteral("802")},
                  PolicyRecord(session, opening.condominio, opening.nomeCondominio), parent)
    , registry_(registry)
    , opening_(std::move(opening))
{
    using namespace lumiro::ui;
    const auto t = [&session](int id) { return session.text(id); };
    companhia_ = named(new QComboBox(this), QStringLiteral("cmbCompanhia"));
    // Editable without insertion, so a typed name is never added to the items; the leave check
    // decides whether it stands.
    companhia_->setEditable(true);
    companhia_->setInsertPolicy(QComboBox::NoInsert);
    auto* cmdCompanhia = named(new QPushButton(QStringLiteral("..."), this), QStringLiteral("cmdCompanhia"));
    condominio_ = named(new QComboBox(this), QStringLiteral("CmbCondominio"));
    condominio_->setEditable(true);
    condominio_->setInsertPolicy(QComboBox::NoInsert);
    QLineEdit* nApolice = textBox(this, QStringLiteral("txtNApolice"), 25);
    nApolice_ = nApolice;
    auto* inicio = named(new MaskedBox(formats::kDateMask, this), QStringLiteral("mkbDtInicio"));
    auto* fim = named(new MaskedBox(formats::kDateMask, this), QStringLiteral("mkbDtFim"));
    auto* prop = named(new QRadioButton(t(txt::Proporcional), this), QStringLiteral("OptProp"));
    auto* equit = named(new QRadioButton(t(txt::Equitativo), this), QStringLiteral("OptEquit"));
    // The group is exclusive, so once a form is written exactly one basis is checked.
    auto* basis = new QButtonGroup(this);
    basis->addButton(prop);
    basis->addButton(equit);
    QPlainTextEdit* obs = memoBox(this, QStringLiteral("txtObsSeg"), 80);
    // The array holds pointers and is copied into the lambdas below, which outlive this
    // constructor.
    std::array<QCheckBox*, 12> months{};
    static const char* const kNames[12] = {"ChkJan", "ChkFev", "ChkMar", "ChkAbr", "ChkMai", "ChkJun",
                                           "ChkJul", "ChkAgo", "ChkSet", "ChkOut", "ChkNov", "ChkDez"};
    auto* monthsBox = new QGroupBox(t(txt::MesesDeCobranca), this);
    auto* ml = new QGridLayout(monthsBox);
    for (int m = 0; m < 12; ++m) {
        months[std::size_t(m)] = named(new QCheckBox(this), QString::fromLatin1(kNames[m]));
        // Row 0 carries the month's first letter and row 1 its checkbox, both in column m for
        // month m.
        ml->addWidget(new QLabel(t(kMonthNames[m]).left(1), monthsBox), 0, m, Qt::AlignCenter);
        ml->addWidget(months[std::size_t(m)], 1, m, Qt::AlignCenter);
    }
    auto* insurerRow = new QHBoxLayout;
    insurerRow->addWidget(companhia_, 1);
    insurerRow->addWidget(cmdCompanhia);
    auto* fields = new QFormLayout;
    fields->addRow(t(txt::Companhia), insurerRow);
    fields->addRow(t(txt::Condominio), condominio_);
    fields->addRow(t(txt::NDaApolice), nApolice);
    fields->addRow(t(txt::DataInicio), inicio);
    fields->addRow(t(txt::DataFim), fim);
    auto* basisBox = new QGroupBox(t(txt::Calculo), this);
    auto* bl = new QHBoxLayout(basisBox);
    bl->addWidget(prop);
    bl->addWidget(equit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(commandRow());
    layout->addLayout(fields);
    layout->addWidget(basisBox);
    layout->addWidget(monthsBox);
    layout->addWidget(new QLabel(t(txt::Observacoes_11565), this));
    layout->addWidget(obs);
    resize(560, 520);

    bind(PolicyField::Companhia, boxes().comboText(companhia_, &PolicyForm::companhia));
    bind(PolicyField::Condominio, boxes().comboText(condominio_, &PolicyForm::condominio));
    bind(PolicyField::NApolice, boxes().text(nApolice, &PolicyForm::nApolice));
    bind(PolicyField::DtInicio, boxes().masked(inicio, &PolicyForm::dtInicio));
    bind(PolicyField::DtFim, boxes().masked(fim, &PolicyForm::dtFim));
    // The first lambda reads the boxes into the form and the second writes the form to them;
    // equitativo false checks Proporcional.
    boxes().add([equit](PolicyForm& f) { f.equitativo = equit->isChecked(); },
               [prop, equit](const PolicyForm& f) {
                   prop->setChecked(!f.equitativo);
                   equit->setChecked(f.equitativo);
               });
    boxes().add(
        [months](PolicyForm& f) {
            for (std::size_t m = 0; m < 12; ++m)
                f.meses.set(int(m), months[m]->isChecked());
        },
        [months](const PolicyForm& f) {
            for (std::size_t m = 0; m < 12; ++m)
                months[m]->setChecked(f.meses[int(m)]);
        });
    // These boxes have no PolicyField. applyEnabling enables them by editable(), the observations
    // box and the picker button included.
    others_ = {prop, equit, boxes().text(obs, &PolicyForm::obs), cmdCompanhia};
    for (QCheckBox* b : months)
        others_.push_back(b);
    setHomeField(PolicyField::Companhia);

    // Command 3 is the extra Actualizações command; it is connected, and later shown, only when
    // present.
    actualizacoes_ = command(3);
    connect(cmdCompanhia, &QPushButton::clicked, this, &PolicyWindow::pickInsurer);
    if (actualizacoes_)
        connect(actualizacoes_, &QAction::triggered, this, &PolicyWindow::openUpdates);
    // Each combo offers the names as they are now, and a name typed must be one of them.
    for (auto [box, table, field] : {std::tuple{companhia_, QStringLiteral("TCompanhia"), PolicyField::Companhia},
                                     std::tuple{condominio_, QStringLiteral("TCondominio"), PolicyField::Condominio}}) {
        run(QStringLiteral("811"), [this, box = box, table = table] { fillNames(box, table); });
        lumiro::ui::onFocusIn(box, [this, box = box, table = table] {
            if (!checking())
                run(QStringLiteral("811"), [&] { fillNames(box, table); });
        });
        onLeave(box->lineEdit(), QStringLiteral("815"), [this, box = box, table = table, field = field] {
            // A blank name passes, as does any name validaComboNome does not refuse. Any other is
            // wiped and refused: an insurer typed but absent from TCompanhia leaves the box empty,
            // with RegistoInexistente on Companhia.
            if (box->currentText().trimmed().isEmpty()
                || !validators::validaComboNome(session_.db(), validators::ComboSource::named(table), box->currentText())
                        .refused)
                return records::Refusal{};
            box->setEditText(QString());
            return records::Refusal{txt::RegistoInexistente, field};
        });
    }
    for (auto [box, field] : {std::pair{inicio, PolicyField::DtInicio}, std::pair{fim, PolicyField::DtFim}})
        onLeave(box, QStringLiteral("509"), [box = box, field = field] {
            const Reading<QDate> d = dates::readBox(box->maskedText());
            // Only the start date is required. An empty box reads as an invalid date, which is
            // refused for the start but passes for the end; text that does not read as a date is
            // refused in either.
            const bool required = field == PolicyField::DtInicio;
            return d && (!required || d.value().isValid())
                       ? records::Refusal{}
                       : records::Refusal{txt::PorFavorInsiraUmaDataValida_11757, field};
        });
    start(opening_.browseKeys, opening_.key);
}

void PolicyWindow::fillNames(QComboBox* box, const QString& table)
{
    // The typed text is kept before clear(), which wipes the edit text.
    const QString typed = box->currentText();
    const QStringList names = validators::comboNames(session_.db(), validators::ComboSource::named(table));
    box->clear();
    box->addItems(names);
    // A name that is gone is blanked.
    const bool exists = names.contains(typed.trimmed(), Qt::CaseInsensitive);
    box->setEditText(exists ? typed : QString());
}

void PolicyWindow::applyEnabling()
{
    // The base enabling runs first, then the boxes without a field follow editable().
    RecordWindow::applyEnabling();
    for (QWidget* w : others_)
        w->setEnabled(editable());
    // The condominium record's policy is always its own condominium's.
    if (!opening_.condominio.isEmpty())
        condominio_->setEnabled(false);
    // The updates open from the list only, for a policy being altered or consulted.
    if (actualizacoes_)
        actualizacoes_->setVisible(opening_.condominio.isEmpty()
                                   && (mode() == records::Mode::Alter || mode() == records::Mode::Consult));
}

void PolicyWindow::afterSave(const records::Result& result)
{
    // The condominium record shows the policy it inserted: nothing more to type.
    if (!opening_.condominio.isEmpty()) {
        // The base afterSave is skipped for a policy opened from a condominium record.
        close();
        return;
    }
    RecordWindow::afterSave(result);
}

records::Result PolicyWindow::removeRecord()
{
    bool zero = false;
    // The question is asked only for an active policy. Yes passes true; an inactive policy or a No
    // passes false.
    if (Policies::isActive(session_.db(), shown().codSeguro))
        zero = lumiro::ui::pergunta(this, session_.text(txt::ActualizarOsValoresDoSeguroColectivo), session_.languageOffset,
                                    true);
    return Policies::remove(session_, shown().codSeguro, zero);
}

QWidget* PolicyWindow::nextOnEnter(QWidget* from) const
{
    // Only Return from the insurer combo or its line edit is redirected; nullptr leaves any other
    // box to the base.
    if (from != companhia_ && from != companhia_->lineEdit())
        return nullptr;
    // The condominium is skipped when disabled, as it is for a policy opened from a condominium.
    return condominio_->isEnabled() ? static_cast<QWidget*>(condominio_) : nApolice_;
}

void PolicyWindow::pickInsurer()
{
    if (!registry_ || !companhia_->isEnabled())
        return;
    // The picker starts from the trimmed current name.
    const lumiro::ui::PickerResult chosen = registry_->pick(QStringLiteral("frmCompanhias"), session_, this, companhia_->currentText().trimmed());
    if (chosen.chosen()) {
        // The names are refilled first so that the chosen name, possibly one just added in the
        // picker, is among the items when it is set.
        run(QStringLiteral("1273"), [this] { fillNames(companhia_, QStringLiteral("TCompanhia")); });
        companhia_->setEditText(chosen.name);
    }
    // Focus returns to the combo whether or not a name was chosen.
    companhia_->setFocus();
}

void PolicyWindow::openUpdates()
{
    // Key 0 means no saved policy is shown.
    if (!registry_ || shown().codSeguro == 0)
        return;
    // The request carries the window's mode name and the policy key to the updates window.
    lumiro::ui::WindowRequest request{&session_, this, records::modeName(mode()),
                                      windows::SegActual{shown().codSeguro}, std::nullopt};
    registry_->openModal(windows::SegActual::name(), request);
}

} // namespace lumiro::budgets::ui
