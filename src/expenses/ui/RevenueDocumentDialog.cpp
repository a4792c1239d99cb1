/*
 * Prints a revenue's debit note or receipt as report kDocumentoReceita. The copies combo starts
 * empty and is then preset from viasDocumentoReceita. The message box drops every apostrophe as it
 * is typed or pasted. "Imprimir" disables the dialog under a wait cursor, runs imprimir and then
 * closes with accept; "Sair" rejects. imprimir resolves the printer once, then builds and prints
 * each copy as its own job, and stops at the first copy that fails.
 */
#include "RevenueDocumentDialog.h"

#include "expenses/RevenueDocument.h"

#include "receivables/DocumentPrinting.h"
#include "receivables/ui/DocumentPrinter.h"

#include "core/TextIds.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/MessageBox.h"
#include "core/ui/report/Relatorios.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace lumiro::expenses::ui {

namespace {
namespace FILE_LOCAL {
const QString kLocation = QStringLiteral("FrmImpDesp");
} // namespace FILE_LOCAL
} // namespace

using lumiro::ui::named;

RevenueDocumentDialog::RevenueDocumentDialog(Session& session, std::int64_t codDespesa, bool debito,
                                             const QString& banco, QWidget* parent)
    : QDialog(parent)
    , session_(session)
    , codDespesa_(codDespesa)
    , recibo_(!debito)
    , banco_(banco)
{
    setObjectName(FILE_LOCAL::kLocation);
    // recibo_ is the negation of debito, so the report options carry true for a receipt.
    setWindowTitle(session.text(debito ? txt::ImprimirDebito : txt::ImprimirRecibo));

    vias_ = named(new QComboBox(this), QStringLiteral("cmbNVias"));
    vias_->addItems(receivables::itensVias());
    // No copies are chosen until the settings are read; if that read fails, the combo stays empty
    // and imprimir prints nothing.
    vias_->setCurrentIndex(-1);
    mensagem_ = named(new QPlainTextEdit(this), QStringLiteral("txtMensagem"));
    mensagem_->setTabChangesFocus(true);
    // An apostrophe is not taken, typed or pasted.
    connect(mensagem_, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = mensagem_->toPlainText();
        if (!t.contains(QLatin1Char('\'')))
            return;
        // The cursor moves back by the apostrophes removed before it. For "ab'c" with the cursor
        // at 3, antes is 1 and the cursor lands at 2, after "ab". The setPlainText call fires
        // textChanged again, but that pass finds no apostrophe and returns.
        const int cursor = mensagem_->textCursor().position();
        const int antes = int(t.left(cursor).count(QLatin1Char('\'')));
        QString limpo = t;
        limpo.remove(QLatin1Char('\''));
        mensagem_->setPlainText(limpo);
        QTextCursor c = mensagem_->textCursor();
        c.setPosition(cursor - antes);
        mensagem_->setTextCursor(c);
    });

    auto* imprimir = named(new QPushButton(session.text(txt::Imprimir), this), QStringLiteral("btnImprimir"));
    auto* sair = named(new QPushButton(session.text(txt::Sair), this), QStringLiteral("btnSair"));
    imprimir->setAutoDefault(false);
    sair->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(session.text(txt::NumeroDeVias), this), 0, 0);
    grid->addWidget(vias_, 0, 1);
    grid->addWidget(new QLabel(session.text(txt::Mensagem), this), 1, 0, Qt::AlignTop);
    grid->addWidget(mensagem_, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(imprimir);
    buttons->addWidget(sair);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(imprimir, &QPushButton::clicked, this, [this] {
        setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        this->imprimir();
        QApplication::restoreOverrideCursor();
        setEnabled(true);
        // The dialog closes whether or not imprimir succeeded; a failure has already been handled
        // inside it.
        accept();
    });
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);

    lumiro::ui::runAction(this, session_, FILE_LOCAL::kLocation,
                          [&] { vias_->setCurrentIndex(viasDocumentoReceita(session_.db(), recibo_)); });
}

bool RevenueDocumentDialog::imprimir()
{
    // No selection counts as zero copies, like "0". It returns true, so printing nothing is not a
    // failure.
    const int vias = vias_->currentIndex() < 0 ? 0 : vias_->currentText().toInt();
    if (vias <= 0)
        return true;
    const int lang = session_.languageOffset;
    PrinterChoice impressora;
    // If the receipt printer cannot be resolved, no copy is attempted.
    if (!lumiro::ui::runAction(this, session_, FILE_LOCAL::kLocation, [&] {
            impressora = receivables::ui::impressoraDeRecibos(session_, lumiro::ui::report::gavetaDoSistema());
        }))
        return false;
    // Each copy is a job of its own, named by its number.
    for (int via = 1; via <= vias; ++via) {
        lumiro::ui::report::PresentedReport documento;
        documento.number = kDocumentoReceita;
        try {
            // The report is built again for each copy because the copy number is part of its
            // options.
            documento.built = lumiro::ui::report::reportsOf(session_).build(
                kDocumentoReceita, session_.db(),
                DocumentoReceitaOptions{codDespesa_, recibo_, banco_, mensagem_->toPlainText(), via},
                lumiro::ui::report::reportContext(session_));
        } catch (const std::invalid_argument& e) {
            // An invalid_argument shows its own text as a warning, while any other exception goes
            // to trataErro. Either ends the loop, and copies already printed stay printed.
            lumiro::ui::mostraMensagem(this, QString::fromStdString(e.what()), MessageKind::Warning, lang);
            return false;
        } catch (const std::exception& e) {
            lumiro::ui::trataErro(this, session_, FILE_LOCAL::kLocation, e);
            return false;
        }
        documento.caption = documento.built.title;
        const std::unique_ptr<lumiro::ui::report::ReportPrinting> printing =
            lumiro::ui::report::reportPresenter().startPrintingOn(this, session_, impressora,
                                                                  lumiro::ui::report::printedFileName(documento));
        // A job that cannot start ends the run, and the later copies are not tried.
        if (!printing)
            return false;
        if (!lumiro::ui::report::printCopy(*printing, documento, via, lang)) {
            // The job is still finished after a failed copy, and that finish result is ignored.
            printing->finish();
            return false;
        }
        if (!printing->finish())
            return false;
    }
    return true;
}

} // namespace lumiro::expenses::ui
