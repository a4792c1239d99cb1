/*
 * Ties the bank, account and document boxes to the code lines a cheque reader types, and shows an
 * account balance. The three boxes share one edit handler and one flag, so the text the handler
 * writes itself is never parsed as a new line.
 */
#include "DocumentBoxes.h"

#include "receivables/ChequeLine.h"
#include "banking/ui/BankBoxes.h"

#include "core/TextIds.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/MessageBox.h"

#include <QLineEdit>
#include <QObject>

#include <memory>

namespace lumiro::receivables::ui {

void leChequeNasCaixas(QWidget* window, Session& session, QLineEdit* banco, QLineEdit* nConta, QLineEdit* nDocumento,
                       const QString& location, std::function<void()> cheque)
{
    // The boxes written below change again: those texts are no lines.
    auto writing = std::make_shared<bool>(false);
    for (QLineEdit* box : {banco, nConta, nDocumento})
        QObject::connect(box, &QLineEdit::textEdited, window, [=, &session](const QString& text) {
            if (*writing)
                return;
            if (chequeLineUnread(text)) {
                lumiro::ui::mostraMensagemProduto(window, session.text(txt::PasseOChequePeloLeitorNovamente),
                                                  MessageKind::Warning, session.languageOffset);
                *writing = true;
                for (QLineEdit* b : {banco, nConta, nDocumento})
                    b->clear();
                *writing = false;
                return;
            }
            // The text is trimmed before parsing; text that parses to no line is left exactly as
            // typed.
            const std::optional<ChequeLine> line = parseChequeLine(text.trimmed());
            if (!line)
                return;
            QString sigla;
            // A failed bank lookup is reported by runAction and returns here, so the boxes keep
            // their text and `cheque` is not run.
            if (!lumiro::ui::runAction(window, session, location, [&] { sigla = siglaBanco(session.db(), line->banco); }))
                return;
            *writing = true;
            banco->setText(sigla);
            nConta->setText(line->conta);
            nDocumento->setText(line->cheque);
            *writing = false;
            // Runs only once all three boxes hold the parsed values.
            cheque();
        });
}

void mostraSaldo(QLineEdit* box, Money saldo)
{
    // The negative colour follows the unrounded value, so a balance of -0.001 shows as 0.00 but is
    // still marked negative.
    banking::ui::showBalance(box, saldo.roundHalfAway(2).format(2, false), saldo.isNegative());
}

} // namespace lumiro::receivables::ui
