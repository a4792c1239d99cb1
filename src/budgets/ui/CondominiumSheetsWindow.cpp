/*
 * Builds a dialog of check boxes, some followed by an indented pair of options, and turns the
 * ticks into a SheetChoice that `imprimir` passes with the condominium code and exercise to
 * `planSheets`. Each planned sheet is then previewed in turn through `showReport`, with a warning
 * before the budget sheet when the plan flags a missing budget. `follow` keeps each option pair
 * enabled only while the check box above it is ticked, and `markAll` ticks or clears the check
 * boxes without touching the options.
 */
#include "CondominiumSheetsWindow.h"

#include "core/TextIds.h"
#include "core/report/ReportRegistry.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/MessageBox.h"
#include "core/ui/report/Relatorios.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <type_traits>
#include <variant>

namespace lumiro::budgets::ui {

namespace {
const QString kLocation = QStringLiteral("1480");
}

CondominiumSheetsWindow::CondominiumSheetsWindow(Session& session, const QString& codCondominio, int exercicio,
                                                 QWidget* parent)
    : QDialog(parent), session_(session), codCondominio_(codCondominio.trimmed()), exercicio_(exercicio)
{
    setObjectName(QStringLiteral("frmImpCondominio"));
    setWindowTitle(session_.text(txt::ImprimirInformacaoDoCondominio));
    // Makes a check box with its object name and starting tick; `option` below does the same for a
    // radio button, which starts unchosen.
    const auto check = [this](const char* name, int text, bool ticked) {
        auto* box = new QCheckBox(session_.text(text), this);
        box->setObjectName(QString::fromLatin1(name));
        box->setChecked(ticked);
        return box;
    };
    const auto option = [this](const char* name, int text) {
        auto* button = new QRadioButton(session_.text(text), this);
        button->setObjectName(QString::fromLatin1(name));
        return button;
    };

    auto* geral = new QGroupBox(session_.text(txt::InformacaoGeral), this);
    auto* geralLayout = new QVBoxLayout(geral);
    // The general information boxes start ticked, while the other listings below start unticked.
    informacaoGeral_ = check("chkInformacaoGeral", txt::IncluirInformacaoGeral, true);
    seguro_ = check("chkSeguro", txt::IncluirSeguros, true);
    contactos_ = check("chkContactos", txt::IncluirContactos, true);
    bancos_ = check("chkBancos", txt::IncluirBancos, true);
    documentos_ = check("chkDocumentos", txt::IncluirDocumentos, true);
    obs_ = check("ChkObs", txt::IncluirObservacoes, true);
    for (QCheckBox* box : {informacaoGeral_, seguro_, contactos_, bancos_, documentos_, obs_})
        geralLayout->addWidget(box);

    auto* outras = new QGroupBox(session_.text(txt::OutrasListagens), this);
    auto* outrasLayout = new QVBoxLayout(outras);
    fraccoes_ = check("chkFraccoes", txt::Fraccoes, false);
    resFrac_ = option("optResFrac", txt::Quotas);
    detFrac_ = option("optDetFrac", txt::Condominos_10457);
    orcActivo_ = check("chkOrcActivo", txt::OrcamentoActivo, false);
    orcSimples_ = option("optOrcSimples", txt::Simples);
    orcCompleta_ = option("optOrcCompleta", txt::IncluirFundoDeReservaESeguro);
    dados_ = check("chkDados", txt::FolhaDePedidoDeDados, false);
    // One option of each pair starts chosen, so each group always has a choice; `choice` reads
    // only the other option of each pair.
    resFrac_->setChecked(true);
    orcSimples_->setChecked(true);
    // Each pair of options is a group of its own.
    for (auto [a, b] : {std::pair{resFrac_, detFrac_}, std::pair{orcSimples_, orcCompleta_}}) {
        // Radio buttons that share a parent are exclusive by default, so without a group of its
        // own, choosing a budget option would clear the chosen fractions option.
        auto* group = new QButtonGroup(this);
        group->addButton(a);
        group->addButton(b);
    }
    // Lays a pair on its own row after 20 pixels, under the check box that enables it.
    const auto indented = [outrasLayout](QRadioButton* a, QRadioButton* b) {
        auto* row = new QHBoxLayout;
        row->addSpacing(20);
        row->addWidget(a);
        row->addWidget(b);
        row->addStretch();
        outrasLayout->addLayout(row);
    };
    outrasLayout->addWidget(fraccoes_);
    indented(resFrac_, detFrac_);
    outrasLayout->addWidget(orcActivo_);
    indented(orcSimples_, orcCompleta_);
    outrasLayout->addWidget(dados_);

    const auto button = [this](const char* name, int text) {
        auto* b = new QPushButton(session_.text(text), this);
        b->setObjectName(QString::fromLatin1(name));
        // Without this, a focused button would become the dialog's default and Enter would press
        // it.
        b->setAutoDefault(false);
        return b;
    };
    auto* tudo = button("btnTudo", txt::SeleccionarTudo);
    auto* limpar = button("btnLimpar", txt::LimparSeleccoes);
    auto* imprimir = button("btnImprimir", txt::Imprimir);
    auto* sair = button("btnSair", txt::Sair);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {tudo, limpar, imprimir, sair})
        buttons->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(geral);
    layout->addWidget(outras);
    layout->addLayout(buttons);

    connect(fraccoes_, &QCheckBox::toggled, this, &CondominiumSheetsWindow::follow);
    connect(orcActivo_, &QCheckBox::toggled, this, &CondominiumSheetsWindow::follow);
    connect(tudo, &QPushButton::clicked, this, [this] { markAll(true); });
    connect(limpar, &QPushButton::clicked, this, [this] { markAll(false); });
    connect(imprimir, &QPushButton::clicked, this, &CondominiumSheetsWindow::imprimir);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    // Called once by hand because `toggled` is emitted only on changes, and both check boxes start
    // unticked, so their options must start disabled.
    follow();
}

void CondominiumSheetsWindow::follow()
{
    // Disabling keeps the chosen option, so a choice is remembered while its check box is off.
    resFrac_->setEnabled(fraccoes_->isChecked());
    detFrac_->setEnabled(fraccoes_->isChecked());
    orcSimples_->setEnabled(orcActivo_->isChecked());
    orcCompleta_->setEnabled(orcActivo_->isChecked());
}

SheetChoice CondominiumSheetsWindow::choice() const
{
    SheetChoice c;
    c.informacaoGeral = informacaoGeral_->isChecked();
    c.seguro = seguro_->isChecked();
    c.contactos = contactos_->isChecked();
    c.bancos = bancos_->isChecked();
    c.documentos = documentos_->isChecked();
    c.observacoes = obs_->isChecked();
    c.fraccoes = fraccoes_->isChecked();
    // Each pair gives one flag: `detFrac_` for condominos rather than quotas, `orcCompleta_` for
    // the full budget rather than the simple one.
    c.fraccoesCondominos = detFrac_->isChecked();
    c.orcamento = orcActivo_->isChecked();
    c.orcamentoCompleto = orcCompleta_->isChecked();
    c.dados = dados_->isChecked();
    return c;
}

void CondominiumSheetsWindow::markAll(bool ticked)
{
    // All nine check boxes are children of this dialog, and the radio buttons are not check boxes;
    // ticking `fraccoes_` or `orcActivo_` here also runs `follow`.
    for (QCheckBox* box : findChildren<QCheckBox*>())
        box->setChecked(ticked);
}

void CondominiumSheetsWindow::imprimir()
{
    // The dialog is disabled while the sheets are planned and shown; the guard's destructor
    // enables it again when the method ends, whether normally or by an exception.
    setEnabled(false);
    struct Enable {
        QWidget* w;
        ~Enable() { w->setEnabled(true); }
    } enable{this};
    lumiro::ui::runAction(this, session_, kLocation, [this] {
        const SheetPlan plan = planSheets(session_.db(), codCondominio_, exercicio_, choice());
        for (const SheetRequest& sheet : plan.sheets) {
            // The warning comes just before the budget sheet, and only when the plan says the
            // exercise has no budget.
            if (sheet.number == kBudgetSheet && plan.noBudgetWarning)
                lumiro::ui::mostraMensagem(this, session_, txt::OrcamentoInexistenteNesteExercicio, MessageKind::Warning);
            // `sheet.options` holds one of several option types; the generic lambda takes its
            // concrete type so the report number is typed to match those options.
            std::visit(
                [&](const auto& options) {
                    using Options = std::decay_t<decltype(options)>;
                    lumiro::ui::report::showReport(this, session_, report::ReportNumber<Options>{sheet.number}, options,
                                                   lumiro::ui::report::ReportTitles::titled(session_.text(sheet.titleId)));
                },
                sheet.options);
        }
    });
}

} // namespace lumiro::budgets::ui
