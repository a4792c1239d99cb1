// The controls of the correspondence window's tabs, each built once.
#include "CorrespondenceWindow.h"

#include "core/Formats.h"
#include "correspondence/AddressFiles.h"
#include "correspondence/Circulars.h"
#include "correspondence/RegisteredMail.h"
#include "correspondence/ReserveFundDeclaration.h"
#include "correspondence/ui/CollectionLetterPrinting.h"
#include "correspondence/ui/FractionGrid.h"

#include "core/Dates.h"
#include "core/TextIds.h"
#include "core/WindowArguments.h"
#include "core/ui/CondominiumBox.h"
#include "core/ui/DataGrid.h"
#include "core/ui/DateBoxes.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/Leaving.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/NamedCombo.h"
#include "core/ui/Picker.h"
#include "core/ui/WindowRegistry.h"
#include "core/ui/report/Relatorios.h"
#include "entities/Payers.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lumiro::correspondence::ui {

using lumiro::ui::named;

// Creates a named combo with fixed items and the given index selected. For the Sim/Nao lists,
// index 0 is Sim and index 1 is Nao.
QComboBox* CorrespondenceWindow::choices(const QString& name, const QStringList& items, int chosen)
{
    auto* c = named(new QComboBox(this), name);
    c->addItems(items);
    c->setCurrentIndex(chosen);
    return c;
}

// The box is editable, but with NoInsert a typed text is never added to the list.
QComboBox* CorrespondenceWindow::textsCombo(const QString& name)
{
    auto* c = named(new QComboBox(this), name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMinimumContentsLength(24);
    // The list is read again as the box is entered; the text stays.
    lumiro::ui::onFocusIn(c, [this] { refillTextCombos(); });
    return c;
}

QWidget* CorrespondenceWindow::buildTab0()
{
    const Session& s = session_;
    // The handlers below read index 1 as Nao; for example agrupar_ becomes i != 1.
    const QStringList simNao{s.text(txt::Sim), s.text(txt::Nao)};
    auto* w = named(new QWidget, QStringLiteral("fra1"));
    auto* boxes = new QGridLayout;

    auto* condominio = lumiro::ui::CondominiumBox::create(this, session_, {}, QStringLiteral("cbo1Condominio"));
    // Accepting or clearing the condominium both go to condominium1Checked.
    condominiums_[Tab::CobrancaFraccao] = condominio;
    connect(condominio, &lumiro::ui::CondominiumBox::accepted, this, [this] { condominium1Checked(); });
    connect(condominio, &lumiro::ui::CondominiumBox::cleared, this, [this] { condominium1Checked(); });
    pagadores1_ = choices(QStringLiteral("cbo1Pagadores"),
                          {s.text(txt::Todas), s.text(txt::Actuais), s.text(txt::Anteriores)}, 0);
    agrupar1_ = choices(QStringLiteral("cbo1PagAgrupados"), simNao, 0);
    // The copy to the owner starts at Nao.
    copia1_ = choices(QStringLiteral("cbo1CopiaProp"), simNao, 1);
    creditos_ = choices(QStringLiteral("CboIncluirCreditos"), simNao, 0);
    contencioso_ = named(new QComboBox(this), QStringLiteral("cmbEstContenc"));
    // The combo's items and litigation_ are filled in step, so combo index i addresses
    // litigation_[i].
    for (const LitigationChoice& c : litigationChoices(session_.db(), session_.languageOffset)) {
        contencioso_->addItem(c.caption);
        litigation_.push_back(c.litigation);
    }
    // The box starts with nothing chosen.
    contencioso_->setCurrentIndex(-1);
    textos1_ = textsCombo(QStringLiteral("cboTextos1"));
    auto* pick = named(new QPushButton(QStringLiteral("..."), this), QStringLiteral("CmdTextos"));
    // Enter moves on everywhere in the window, here too: the texts open on a click.
    lumiro::ui::enterMovesPast(pick);
    email_ = named(new QCheckBox(s.text(txt::ExcluirNotificacoesPorCorreioElectronico), this), QStringLiteral("ckemail"));

    boxes->addWidget(label(txt::Condominio), 0, 0);
    boxes->addWidget(condominio->combo(), 0, 1, 1, 3);
    boxes->addWidget(label(txt::Entidades_10859), 1, 0);
    boxes->addWidget(pagadores1_, 1, 1);
    boxes->addWidget(label(txt::AgruparEntidades), 1, 2);
    boxes->addWidget(agrupar1_, 1, 3);
    boxes->addWidget(label(txt::CopiaPProprietario), 2, 0);
    boxes->addWidget(copia1_, 2, 1);
    boxes->addWidget(label(txt::IncluirCreditos), 2, 2);
    boxes->addWidget(creditos_, 2, 3);
    boxes->addWidget(label(txt::EstadoDeContencioso_10898), 3, 0);
    boxes->addWidget(contencioso_, 3, 1);
    boxes->addWidget(label(txt::Texto), 3, 2);
    auto* textRow = new QHBoxLayout;
    textRow->addWidget(textos1_, 1);
    textRow->addWidget(pick);
    boxes->addLayout(textRow, 3, 3);
    boxes->addWidget(email_, 4, 0, 1, 4);

    // The criterion and its parameters.
    auto* criterio = named(new QGroupBox(s.text(txt::Criterio), this), QStringLiteral("fraCriterio"));
    auto* criterioRows = new QVBoxLayout(criterio);
    auto* group = new QButtonGroup(this);
    const int optionTexts[] = {txt::IntervaloDeDatas, txt::AntiguidadeDaDivida, txt::IntervaloDeValores};
    for (int i = 0; i < 3; ++i) {
        // The button id is cast directly to Criterion, so ids 0 to 2 must follow the order of
        // optionTexts.
        options_[i] = named(new QRadioButton(s.text(optionTexts[i]), criterio), QStringLiteral("Option%1").arg(i + 1));
        group->addButton(options_[i], i);
        criterioRows->addWidget(options_[i]);
    }
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { chooseCriterion(Criterion(id), true); });

    auto* parametros = named(new QGroupBox(s.text(txt::Parametros), this), QStringLiteral("fraParametros"));
    auto* params = new QGridLayout(parametros);
    desde1_ = named(new lumiro::ui::MaskedBox(formats::kDateMask, this), QStringLiteral("msk1Datade"));
    ate1_ = named(new lumiro::ui::MaskedBox(formats::kDateMask, this), QStringLiteral("msk1Dataate"));
    // Only the end date starts filled, with today's date; the start date starts empty.
    ate1_->setMaskedText(dates::format(today_));
    dias_ = named(new QLineEdit(QStringLiteral("0"), this), QStringLiteral("TxDias"));
    // Only digits are accepted, at most four and possibly none. The two value boxes below accept
    // up to ten digits, so neither box takes a sign or decimal places.
    dias_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), dias_));
    for (int i = 0; i < 2; ++i) {
        valores_[i] = named(new QLineEdit(QStringLiteral("0"), this), QStringLiteral("TxValor%1").arg(i));
        valores_[i]->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,10}")), valores_[i]));
    }
    // Indexes 0 and 1 label the dates, 2 the days, and 3 and 4 the values, in the same order as
    // the boxes placed below.
    paramLabels_[0] = label(txt::Desde, QStringLiteral("lbl1Desde"));
    paramLabels_[1] = label(txt::AteInclusive, QStringLiteral("lbl1Ate"));
    paramLabels_[2] = label(txt::HaMaisDeDias, QStringLiteral("lblDias"));
    paramLabels_[3] = label(txt::Desde, QStringLiteral("lblValorDesde"));
    paramLabels_[4] = label(txt::AteInclusive, QStringLiteral("lblValorAte"));
    params->addWidget(paramLabels_[0], 0, 0);
    params->addWidget(desde1_, 0, 1);
    params->addWidget(paramLabels_[1], 0, 2);
    params->addWidget(ate1_, 0, 3);
    params->addWidget(paramLabels_[2], 1, 0);
    params->addWidget(dias_, 1, 1);
    params->addWidget(paramLabels_[3], 2, 0);
    params->addWidget(valores_[0], 2, 1);
    params->addWidget(paramLabels_[4], 2, 2);
    params->addWidget(valores_[1], 2, 3);

    auto* grid = new FractionGrid(this, session_, FractionGrid::Kind::Debtors, QStringLiteral("Grelha1"));
    grids_[Tab::CobrancaFraccao] = grid;
    // A header click refills the debtors grid rather than re-sorting the rows it already shows.
    connect(grid, &FractionGrid::sortRequested, this, [this] { fillDebtors(); });

    auto* top = new QHBoxLayout;
    top->addLayout(boxes, 1);
    top->addWidget(criterio);
    top->addWidget(parametros);
    auto* layout = new QVBoxLayout(w);
    layout->addLayout(top);
    layout->addWidget(grid->grid(), 1);

    // The refills of the debtors grid.
    connect(pagadores1_, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        const bool allowed = copyToOwnerAllowed(Payers(i));
        if (!allowed)
            copia1_->setCurrentIndex(1);
        copia1_->setEnabled(allowed);
    });
    // Tabs 0, 2 and 4 all write the same agrupar_ field, so the grouping chosen last in any of
    // those tabs is the one that counts.
    connect(agrupar1_, qOverload<int>(&QComboBox::activated), this, [this](int i) { agrupar_ = i != 1; });
    connect(creditos_, qOverload<int>(&QComboBox::activated), this, [this] {
        // Credits refill the grid only when a condominium is typed. The litigation box and the
        // e-mail check below always refill it.
        if (!condominiums_[Tab::CobrancaFraccao]->text().trimmed().isEmpty())
            fillDebtors();
    });
    connect(contencioso_, qOverload<int>(&QComboBox::activated), this, [this] { fillDebtors(); });
    connect(email_, &QCheckBox::clicked, this, [this] { fillDebtors(); });
    for (QLineEdit* box : {static_cast<QLineEdit*>(desde1_), static_cast<QLineEdit*>(ate1_)})
        lumiro::ui::selectsOnEntry(box, 5);
    for (QLineEdit* box : {dias_, valores_[0], valores_[1]})
        lumiro::ui::selectsOnEntry(box, -1);
    for (lumiro::ui::MaskedBox* box : {desde1_, ate1_}) {
        // The grid is refilled only when the box reads as a valid date, so a date still being
        // typed does not refill it.
        connect(box, &QLineEdit::textEdited, this, [this, box] {
            const Reading<QDate> d = dates::readBox(box->maskedText());
            if (d && d.value().isValid())
                fillDebtors();
        });
        lumiro::ui::keepsFocusUntilDate(box, [this] { warn(txt::DataInvalida); });
    }
    // The days box is checked with -1 and each value box with its own index, through the same
    // checkDigits.
    onLeave(dias_, [this] { return checkDigits(dias_, -1); });
    for (int i = 0; i < 2; ++i)
        onLeave(valores_[i], [this, i] { return checkDigits(valores_[i], i); });
    connect(pick, &QPushButton::clicked, this, [this] { pickText(TextCombo::PorFraccao); });
    return w;
}

QWidget* CorrespondenceWindow::buildTab1()
{
    auto* w = named(new QWidget, QStringLiteral("fra2"));
    pagador2_ = named(new lumiro::ui::NamedCombo(this), QStringLiteral("cbo2Entidade"));
    // The payer list is read once, when the tab is built.
    pagador2_->setRows(entities::PayerList::choices(session_.db()));
    auto* condominio = lumiro::ui::CondominiumBox::create(this, session_, {}, QStringLiteral("cbo2Condominio"));
    condominiums_[Tab::CobrancaCondomino] = condominio;
    desde2_ = named(new lumiro::ui::MaskedBox(formats::kDateMask, this), QStringLiteral("msK2Datade"));
    ate2_ = named(new lumiro::ui::MaskedBox(formats::kDateMask, this), QStringLiteral("msk2Dataate"));
    ate2_->setMaskedText(dates::format(today_));
    for (QLineEdit* box : {static_cast<QLineEdit*>(desde2_), static_cast<QLineEdit*>(ate2_)})
        lumiro::ui::selectsOnEntry(box, 5);
    // This tab has no grid, and none of its boxes refills anything.
    textos2_ = textsCombo(QStringLiteral("cboTextos2"));
    auto* pick = named(new QPushButton(QStringLiteral("..."), this), QStringLiteral("btnTextos"));
    lumiro::ui::enterMovesPast(pick);
    connect(pick, &QPushButton::clicked, this, [this] { pickText(TextCombo::PorCondomino); });

    auto* boxes = new QGridLayout;
    boxes->addWidget(label(txt::Condomino), 0, 0);
    boxes->addWidget(pagador2_, 0, 1);
    boxes->addWidget(label(txt::Condominio), 1, 0);
    boxes->addWidget(condominio->combo(), 1, 1);
    boxes->addWidget(label(txt::AvisosVencidosDesde), 2, 0);
    boxes->addWidget(desde2_, 2, 1, Qt::AlignLeft);
    boxes->addWidget(label(txt::AteAoDiaInclusive), 3, 0);
    boxes->addWidget(ate2_, 3, 1, Qt::AlignLeft);
    boxes->addWidget(label(txt::Texto), 4, 0);
    auto* textRow = new QHBoxLayout;
    textRow->addWidget(textos2_, 1);
    textRow->addWidget(pick);
    boxes->addLayout(textRow, 4, 1);
    // The stretch in column 2 keeps the boxes at their natural width on the left.
    boxes->setColumnStretch(2, 1);
    auto* layout = new QVBoxLayout(w);
    layout->addLayout(boxes);
    layout->addStretch(1);
    return w;
}

QWidget* CorrespondenceWindow::buildTab2()
{
    const Session& s = session_;
    auto* w = named(new QWidget, QStringLiteral("fra3"));
    auto* condominio = lumiro::ui::CondominiumBox::create(this, session_, {}, QStringLiteral("cbo3Condominio"));
    condominiums_[Tab::Circulares] = condominio;
    // Index 0 is the owner and index 1 the tenant.
    entidade3_ = choices(QStringLiteral("cbo3Entidade"), {s.text(txt::Proprietario), s.text(txt::Inquilino)}, 0);
    agrupar3_ = choices(QStringLiteral("cbo3EntidadesAgrup"), {s.text(txt::Sim), s.text(txt::Nao)}, 0);
    connect(agrupar3_, qOverload<int>(&QComboBox::activated), this, [this](int i) { agrupar_ = i != 1; });
    auto* grid = new FractionGrid(this, session_, FractionGrid::Kind::Fractions, QStringLiteral("Grelha2"));
    grids_[Tab::Circulares] = grid;
    connect(grid, &FractionGrid::sortRequested, this, [this] { fillFractions(Tab::Circulares); });
    // This tab's grid is refilled on a header click, on an accepted condominium and on a cleared
    // one.
    connect(condominio, &lumiro::ui::CondominiumBox::accepted, this, [this] { fillFractions(Tab::Circulares); });
    connect(condominio, &lumiro::ui::CondominiumBox::cleared, this, [this] { fillFractions(Tab::Circulares); });

    auto* boxes = new QGridLayout;
    boxes->addWidget(label(txt::Condominio), 0, 0);
    boxes->addWidget(condominio->combo(), 0, 1, 1, 3);
    boxes->addWidget(label(txt::Entidade), 1, 0);
    boxes->addWidget(entidade3_, 1, 1);
    boxes->addWidget(label(txt::AgruparEntidades), 1, 2);
    boxes->addWidget(agrupar3_, 1, 3);
    boxes->setColumnStretch(4, 1);
    auto* layout = new QVBoxLayout(w);
    layout->addLayout(boxes);
    layout->addWidget(grid->grid(), 1);
    return w;
}

QWidget* CorrespondenceWindow::buildTab4()
{
    const Session& s = session_;
    const QStringList simNao{s.text(txt::Sim), s.text(txt::Nao)};
    auto* w = named(new QWidget, QStringLiteral("fra5"));
    auto* condominio = lumiro::ui::CondominiumBox::create(this, session_, {}, QStringLiteral("cbo5Condominio"));
    condominiums_[Tab::RegistosCtt] = condominio;
    entidade5_ = choices(QStringLiteral("cbo5Entidade"), {s.text(txt::Proprietario), s.text(txt::Inquilino)}, 0);
    agrupar5_ = choices(QStringLiteral("cbo5EntidadesAgup"), simNao, 0);
    avisoRecepcao_ = choices(QStringLiteral("cbo5AvisoRecep"), simNao, 0);
    // The number of copies is the item's text, so index 0 means 1 copy.
    copias_ = choices(QStringLiteral("cbo5Copias"), {QStringLiteral("1"), QStringLiteral("2")}, 0);
    encaminhamento_ = choices(QStringLiteral("cbo5Encaminhamento"),
                              {s.text(txt::Prioritario), s.text(txt::Normal), s.text(txt::Economico)}, 1);
    connect(agrupar5_, qOverload<int>(&QComboBox::activated), this, [this](int i) { agrupar_ = i != 1; });
    auto* grid = new FractionGrid(this, session_, FractionGrid::Kind::Registered, QStringLiteral("Grelha4"));
    grids_[Tab::RegistosCtt] = grid;
    connect(grid, &FractionGrid::sortRequested, this, [this] { fillFractions(Tab::RegistosCtt); });
    connect(condominio, &lumiro::ui::CondominiumBox::accepted, this, [this] { fillFractions(Tab::RegistosCtt); });
    connect(condominio, &lumiro::ui::CondominiumBox::cleared, this, [this] { fillFractions(Tab::RegistosCtt); });
    // An entry chosen from the list, whatever its check gave, and the
    // addressee chosen: the marks follow the addressee.
    connect(condominio->combo(), qOverload<int>(&QComboBox::activated), this, [this] { markRegistered(); });
    // Changing the addressee only re-marks the rows; it does not refill the grid.
    connect(entidade5_, qOverload<int>(&QComboBox::activated), this, [this] { markRegistered(); });

    auto* boxes = new QGridLayout;
    boxes->addWidget(label(txt::Condominio), 0, 0);
    boxes->addWidget(condominio->combo(), 0, 1, 1, 3);
    boxes->addWidget(label(txt::Entidade), 1, 0);
    boxes->addWidget(entidade5_, 1, 1);
    boxes->addWidget(label(txt::AgruparEntidades), 1, 2);
    boxes->addWidget(agrupar5_, 1, 3);
    boxes->addWidget(label(txt::AvisoDeRecepcao), 2, 0);
    boxes->addWidget(avisoRecepcao_, 2, 1);
    boxes->addWidget(label(txt::Copias), 2, 2);
    boxes->addWidget(copias_, 2, 3);
    boxes->addWidget(label(txt::Encaminhamento), 3, 0);
    boxes->addWidget(encaminhamento_, 3, 1);
    boxes->setColumnStretch(4, 1);
    auto* layout = new QVBoxLayout(w);
    layout->addLayout(boxes);
    layout->addWidget(grid->grid(), 1);
    return w;
}

QWidget* CorrespondenceWindow::buildTab5()
{
    const Session& s = session_;
    auto* w = named(new QWidget, QStringLiteral("fra6"));
    auto* condominio = lumiro::ui::CondominiumBox::create(this, session_, {}, QStringLiteral("cbo6Condominio"));
    condominiums_[Tab::DeclaracaoFR] = condominio;
    pagadores6_ = choices(QStringLiteral("cbo6Pagadores"),
                          {s.text(txt::Todas), s.text(txt::Actuais), s.text(txt::Anteriores)}, 0);
    // The year starts at latestExercise's value. The box takes no validator, unlike the number
    // boxes in tab 0.
    exercicio6_ = named(new QLineEdit(latestExercise(session_.db()), this), QStringLiteral("txt6Exercicio"));
    lumiro::ui::selectsOnEntry(exercicio6_, 4);
    // The reserve fund declaration uses the same kind of grid as the circulars.
    auto* grid = new FractionGrid(this, session_, FractionGrid::Kind::Fractions, QStringLiteral("Grelha5"));
    grids_[Tab::DeclaracaoFR] = grid;
    connect(grid, &FractionGrid::sortRequested, this, [this] { fillFractions(Tab::DeclaracaoFR); });
    connect(condominio, &lumiro::ui::CondominiumBox::accepted, this, [this] { fillFractions(Tab::DeclaracaoFR); });
    connect(condominio, &lumiro::ui::CondominiumBox::cleared, this, [this] { fillFractions(Tab::DeclaracaoFR); });

    auto* boxes = new QGridLayout;
    boxes->addWidget(label(txt::Condominio), 0, 0);
    boxes->addWidget(condominio->combo(), 0, 1, 1, 3);
    boxes->addWidget(label(txt::Entidade), 1, 0);
    boxes->addWidget(pagadores6_, 1, 1);
    boxes->addWidget(label(txt::PagamentosNoExercicio), 1, 2);
    boxes->addWidget(exercicio6_, 1, 3);
    boxes->setColumnStretch(4, 1);
    auto* layout = new QVBoxLayout(w);
    layout->addLayout(boxes);
    layout->addWidget(grid->grid(), 1);
    return w;
}

} // namespace lumiro::correspondence::ui
