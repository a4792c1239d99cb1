/*
 * Builds and runs the attendance map's dialog. The constructor lays out the title box, the two
 * order buttons and the print and exit buttons. It then proposes a title that ends in the
 * assembly's formatted date. The event filter on the title box turns away apostrophes typed into
 * it. print() asks for confirmation when the settings row wants it, then shows the report with the
 * condominium, the assembly, the chosen order and the title. It closes the dialog as accepted only
 * when nothing threw; a refused confirmation or a failure leaves the dialog open.
 */
#include "AttendanceMapDialog.h"

#include "correspondence/Assemblies.h"
#include "correspondence/AssemblyReports.h"
#include "core/Dates.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/MessageBox.h"
#include "core/ui/report/Relatorios.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lumiro::correspondence::ui {

AttendanceMapDialog::AttendanceMapDialog(Session& session, const QString& condominium, std::int64_t codAssembleia,
                                         QWidget* parent)
    : QDialog(parent)
    , session_(session)
    , condominium_(condominium.trimmed())
    , codAssembleia_(codAssembleia)
{
    using lumiro::ui::named;
    setObjectName(name());
    setWindowTitle(session.text(txt::ImprimirMapaDePresencasEmAssembleia));
    titulo_ = lumiro::ui::textBox(this, QStringLiteral("txtMensagem"), 0);
    // The dialog watches the title box's events, so eventFilter sees each key press before the box
    // does.
    titulo_->installEventFilter(this);
    auto* order = named(new QGroupBox(session.text(txt::Ordenacao), this), QStringLiteral("lblOrdenacao"));
    auto* porNome = named(new QRadioButton(session.text(txt::OrdenarPorNome), order), QStringLiteral("OptOrdem0"));
    porFraccao_ = named(new QRadioButton(session.text(txt::OrdenarPorFraccao), order), QStringLiteral("OptOrdem1"));
    // Only porFraccao_ is kept as a member, because print reads the order from whether that button
    // is checked. Both buttons share one group box, so Qt keeps them mutually exclusive and name
    // order is the other state.
    porNome->setChecked(true);
    auto* ol = new QVBoxLayout(order);
    ol->addWidget(porNome);
    ol->addWidget(porFraccao_);
    auto* imprimir = named(new QPushButton(session.text(txt::Imprimir), this), QStringLiteral("btnImprimir"));
    auto* sair = named(new QPushButton(session.text(txt::Sair), this), QStringLiteral("btnSair"));
    // Neither button is auto-default, so pressing Enter in the title box does not press Imprimir
    // or Sair.
    imprimir->setAutoDefault(false);
    sair->setAutoDefault(false);
    auto* form = new QFormLayout;
    form->addRow(session.text(txt::TituloDaListagem), titulo_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(imprimir);
    buttons->addWidget(sair);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(order);
    layout->addLayout(buttons);
    connect(imprimir, &QPushButton::clicked, this, &AttendanceMapDialog::print);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);

    // The default title names the assembly's day.
    QString day;
    // When the read finds no assembly, day stays empty and the proposed title is the caption
    // followed by a single space.
    lumiro::ui::runAction(this, session_, QStringLiteral("1402"), [&] {
        if (const auto a = AssemblyRecord::read(session_.db(), codAssembleia_))
            day = dates::format(a->data.date());
    });
    titulo_->setText(session.text(txt::PresencasNaAssembleiaDe) + QLatin1Char(' ') + day);
    // The whole proposal is selected, so the first key typed replaces it rather than appending to
    // it.
    titulo_->selectAll();
}

bool AttendanceMapDialog::eventFilter(QObject* watched, QEvent* event)
{
    // An apostrophe cannot go into the title.
    if (watched == titulo_ && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->text() == QStringLiteral("'")) {
        lumiro::ui::mostraMensagem(this, session_, txt::CaracterInvalido, MessageKind::Information);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void AttendanceMapDialog::print()
{
    try {
        // With confImp set, answering no returns before anything is shown, and the dialog stays
        // open.
        if (SetupRow::read(session_.db()).confImp()
            && !lumiro::ui::pergunta(this, session_.text(txt::ConfirmaImpressaoDeAnexo), session_.languageOffset))
            return;
        // The report's title is derived from the typed text and the session's language offset, not
        // passed through raw.
        const QString title = attendanceMapTitle(titulo_->text(), session_.languageOffset);
        lumiro::ui::report::showReport(this, session_, kAttendanceMapReport,
                                       AttendanceMapOptions{condominium_, codAssembleia_, porFraccao_->isChecked(), title},
                                       lumiro::ui::report::ReportTitles::captioned(session_.text(txt::MapaDePresencas)));
    } catch (const std::exception& e) {
        // Reported with the error's own number as its location.
        const PendingError error = pendingError(e);
        lumiro::ui::trataErro(this, session_, QString::number(error.number), error);
        return;
    }
    // This line is reached only when no exception escaped the block, so only a report that was
    // shown closes the dialog.
    accept();
}

} // namespace lumiro::correspondence::ui
