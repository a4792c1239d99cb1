/*
 * Builds the copies-and-message dialog for a print request and, on "Imprimir", turns the request
 * into print jobs and passes them to imprime. The constructor takes the kind from request_.tipo
 * for its title and preselects the copies from the settings row. imprimir reads the settings row
 * again to build the jobs and to choose the printer.
 */
#include "DocumentPrintDialog.h"

#include "receivables/ui/DocumentPrinter.h"

#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/InputFilters.h"
#include "core/ui/report/Relatorios.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumiro::receivables::ui {

namespace {

// Every failure in this dialog goes to the error reporter under this location.
const QString kPrintLocation = QStringLiteral("frmImpDoc");

} // namespace

DocumentPrintDialog::DocumentPrintDialog(Session& session, windows::ImpDoc request, QWidget* parent)
    : QDialog(parent)
    , session_(session)
    , request_(std::move(request))
{
    setObjectName(QStringLiteral("frmImpDoc"));
    const TipoImpressao tipo = tipoImpressao(request_.tipo);
    setWindowTitle(session.text(tipo.titulo));

    auto* lblVias = new QLabel(session.text(txt::NumeroDeVias), this);
    lblVias->setObjectName(QStringLiteral("lblVias"));
    vias_ = new QComboBox(this);
    vias_->setObjectName(QStringLiteral("cmbNVias"));
    vias_->addItems(itensVias());
    // The dialog starts with no copies chosen, and it stays that way unless the settings preselect
    // a count.
    vias_->setCurrentIndex(-1);
    auto* lblMensagem = new QLabel(session.text(txt::Mensagem), this);
    lblMensagem->setObjectName(QStringLiteral("lblMensagem"));
    mensagem_ = new QLineEdit(this);
    mensagem_->setObjectName(QStringLiteral("txtMensagem"));
    lumiro::ui::filtraCodigo(mensagem_, session.languageOffset, QStringLiteral("'"));

    auto* imprimir = new QPushButton(session.text(txt::Imprimir), this);
    imprimir->setObjectName(QStringLiteral("btnImprimir"));
    auto* sair = new QPushButton(session.text(txt::Sair), this);
    sair->setObjectName(QStringLiteral("btnSair"));
    // Neither button is auto-default, so Enter in the message box presses neither of them.
    imprimir->setAutoDefault(false);
    sair->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(lblVias, 0, 0);
    grid->addWidget(vias_, 0, 1);
    grid->addWidget(lblMensagem, 1, 0);
    grid->addWidget(mensagem_, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(imprimir);
    buttons->addWidget(sair);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(imprimir, &QPushButton::clicked, this, &DocumentPrintDialog::imprimir);
    connect(sair, &QPushButton::clicked, this, &DocumentPrintDialog::reject);

    // The copies the settings ask for this kind of document.
    if (!tipo.viasSetting.isEmpty())
        lumiro::ui::runAction(this, session_, kPrintLocation, [&] {
            const SetupRow setup = SetupRow::read(session_.db());
            const db::Row& row = setup.row();
            const std::optional<int> setting =
                row.isNull(tipo.viasSetting) ? std::nullopt : std::optional<int>(int(row.integer(tipo.viasSetting)));
            vias_->setCurrentIndex(viasPreseleccionadas(setting));
        });
}

void DocumentPrintDialog::imprimir()
{
    // If no item is chosen, the count is 0. Otherwise the item's text is the number, so "3" gives
    // 3 copies.
    const int vias = vias_->currentIndex() < 0 ? 0 : vias_->currentText().toInt();
    Impressao impressao;
    impressao.mensagem = mensagem_->text();
    impressao.condominio = request_.condominio;
    // The drawer is read once. It serves both the receipt printer choice and the drawer openings
    // in imprime.
    const lumiro::report::CashDrawer impressoras = lumiro::ui::report::gavetaDoSistema();
    const bool feito = lumiro::ui::runAction(this, session_, kPrintLocation, [&] {
        const SetupRow setup = SetupRow::read(session_.db());
        impressao.trabalhos = impressaoDoDialogo(request_.tipo, request_.chaves, vias, setup.agruparAviso());
        const std::optional<Documento> documento = tipoImpressao(request_.tipo).documento;
        // A kind with no document compares unequal to Aviso, so it takes the receipt printer too.
        impressao.impressora = documento == Documento::Aviso ? session_.printer : impressoraDeRecibos(session_, impressoras);
    });
    // If building the jobs or choosing the printer failed, runAction has already reported it and
    // nothing is printed.
    if (feito)
        imprime(this, session_, impressao, impressoras);
    // Printed or not, the dialog closes.
    accept();
}

} // namespace lumiro::receivables::ui
