#pragma once

#include "core/Session.h"

#include <QDate>
#include <QDialog>

#include <array>

#include <cstdint>
#include <optional>

class QDateEdit;
class QLineEdit;
class QRadioButton;

namespace lumiro::correspondence::ui {

// What the convocation dialog answers: the delivery kind (TipoEnvio), the
// place and the date written on the letters.
struct ConvocationChoice {
    int tipo = 2;
    QString local;
    QDate data;
};

// The convocation dialog ("ImpConvocatoria"): the delivery kind ("Registada"
// chosen), the place (the settings' place when letters carry it; a box
// emptied by the user falls back to it) and the date (today). "Continuar"
// stages the owners' addressees and previews the convocations (report 43),
// then names the owners whose proxy does not exist; "Cancelar" and the
// close box answer nothing, and nothing is staged or printed.
class ConvocationDialog : public QDialog {
    Q_OBJECT
public:
    static QString name() { return QStringLiteral("ImpConvocatoria"); }
    ConvocationDialog(Session& session, const QString& condominium, std::int64_t codAssembleia,
                      QWidget* parent = nullptr);

    // The answer; none until "Continuar".
    const std::optional<ConvocationChoice>& answer() const { return answer_; }
    ConvocationChoice choice() const;
    void continuar();

private:
    void print(const ConvocationChoice& choice);

    Session& session_;
    QString condominium_;
    std::int64_t codAssembleia_;
    QString setupPlace_;
    bool placeEdited_ = false;
    QString proposedPlace_;
    std::array<QRadioButton*, 4> kinds_{};
    QLineEdit* local_;
    QDateEdit* data_;
    std::optional<ConvocationChoice> answer_;
};

} // namespace lumiro::correspondence::ui
