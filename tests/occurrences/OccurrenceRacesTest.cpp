// Two workstations at the same moment, on both engines, through the real
// writers: an occurrence, an equipment item or an agenda task saved while
// another workstation deletes a row it names (a third party, an item, a
// type, an action, a user), and two items saved under one code. Every race
// ends with one side's own refusal or both done right: never an engine
// error (a deadlock, a lock timeout, a duplicate key), and never a row
// naming one that is gone.
#include "condominiums/CondominiumDeletion.h"
#include "core/LookupRecord.h"
#include "core/TextIds.h"
#include "entities/ThirdParties.h"
#include "occurrences/Actions.h"
#include "occurrences/AgendaTask.h"
#include "occurrences/Equipment.h"
#include "occurrences/OccurrenceRecord.h"
#include "occurrences/Types.h"
#include "shell/Users.h"
#include "support/Fixtures.h"
#include "support/RaceTable.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <map>

using namespace lumiro;
using namespace lumiro::occurrences;
using namespace lumiro::test::races;
using records::Mode;

namespace {

// The user that every session writes as; seed() gives it full rights.
const QString kUser = QStringLiteral("7");
// Matches the condominium that seed() adds, in the "code - name" form that the forms expect.
const QString kCondominium = QStringLiteral("0031 - Jardim do Mar");
// A fixed instant, so the forms' default dates do not depend on the clock.
const QDateTime kNow{QDate(2025, 6, 10), QTime(14, 30)};

// The rows whose names are gone while a row still names them: none ever.
void noRowNamesAMissingOne(db::Database& db)
{
    // Each query counts rows whose reference is set but points at no row. Zero, an empty code,
    // NULL and condominium '0' count as naming nothing.
    const char* const orphans[] = {
        "SELECT COUNT(*) FROM TOcorrencia o WHERE o.CodFornecedor <> 0 "
        "AND NOT EXISTS (SELECT 1 FROM TFornecedor t WHERE t.CodFornecedor = o.CodFornecedor)",
        "SELECT COUNT(*) FROM TOcorrencia o WHERE COALESCE(o.CodEquipamento, '') <> '' "
        "AND NOT EXISTS (SELECT 1 FROM TEquipamento e WHERE e.CodEquipamento = o.CodEquipamento)",
        "SELECT COUNT(*) FROM TOcorrencia o WHERE o.idTipoOcorrencia <> 0 "
        "AND NOT EXISTS (SELECT 1 FROM TTipoOcorrencia t WHERE t.idTipoOcorrencia = o.idTipoOcorrencia)",
        "SELECT COUNT(*) FROM TOcorrencia o WHERE o.idTipoIntervencao <> 0 "
        "AND NOT EXISTS (SELECT 1 FROM TTipoIntervencao t WHERE t.idTipoIntervencao = o.idTipoIntervencao)",
        "SELECT COUNT(*) FROM TEquipamento e WHERE e.CodFornecedor <> 0 "
        "AND NOT EXISTS (SELECT 1 FROM TFornecedor t WHERE t.CodFornecedor = e.CodFornecedor)",
        "SELECT COUNT(*) FROM TEquipamento e WHERE e.idTipoEquipamento <> 0 "
        "AND NOT EXISTS (SELECT 1 FROM TTipoEquipamento t WHERE t.idTipoEquipamento = e.idTipoEquipamento)",
        "SELECT COUNT(*) FROM TAgenda a WHERE a.CodAccao <> 0 "
        "AND NOT EXISTS (SELECT 1 FROM TAccao t WHERE t.CodAccao = a.CodAccao)",
        "SELECT COUNT(*) FROM TAgenda a WHERE a.CodGestor IS NOT NULL "
        "AND NOT EXISTS (SELECT 1 FROM TUtilizador u WHERE u.CodUtilizador = a.CodGestor)",
        "SELECT COUNT(*) FROM TAgenda a WHERE a.CodCondominio <> '0' "
        "AND NOT EXISTS (SELECT 1 FROM TCondominio c WHERE c.CodCondominio = a.CodCondominio)",
    };
    for (const char* sql : orphans)
        EXPECT_EQ(db.scalar(QString::fromLatin1(sql)).toInt(), 0) << sql;
}

// Fixture for the race tests, run on each engine. Helpers build minimal forms and named rows; key_
// carries each round's generated key from its setup to both racing writers.
class OccurrenceRacesTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::noConfirmations(db());
        test::addUser(db(), kUser, QStringLiteral("Rui"), 5);
        // Grants all four flags on every rights key the racing writers use, so a refusal can only
        // come from the race, not from rights.
        for (const QString& key : {OccurrenceRecord::rightsKey(), EquipmentRecord::rightsKey(), TaskRecord::rightsKey(),
                                   entities::ThirdPartyRecord::rightsKey(), tiposOcorrencia().rightsKey,
                                   tiposIntervencao().rightsKey, tiposEquipamento().rightsKey, accoes().rightsKey,
                                   QStringLiteral("Condominio")})
            test::setRights(db(), kUser, key, 1, 1, 1, 1);
        test::addCondominium(db(), QStringLiteral("0031"), QStringLiteral("Jardim do Mar"));
        marta_ = test::addPayer(db(), QStringLiteral("Marta Reis"));
        // Marta is the owner of fraction A; occurrence() names her as contact by her key.
        test::addFraction(db(), QStringLiteral("0031"), {.codigo = QStringLiteral("A"), .proprietario = marta_});
        // These fixed type rows are what occurrence() and item() resolve their type texts to.
        named(QStringLiteral("TTipoOcorrencia"), QStringLiteral("idTipoOcorrencia"), QStringLiteral("Fuga de água"));
        named(QStringLiteral("TTipoEquipamento"), QStringLiteral("idTipoEquipamento"), QStringLiteral("Bomba"));
    }

    // Suppliers carry their text in Nome and the other tables in Descricao; returns the generated
    // key read from the key column.
    std::int64_t named(const QString& table, const QString& key, const QString& description)
    {
        const QString column = table == QLatin1String("TFornecedor") ? QStringLiteral("Nome") : QStringLiteral("Descricao");
        return test::RowBuilder(table).set(column, description).insert(db(), key);
    }
    // Gives each round its own names: nameOf("Obras", 3) is "Obras 3", so rows from earlier rounds
    // never clash.
    static QString nameOf(const char* what, int round) { return QStringLiteral("%1 %2").arg(QLatin1String(what)).arg(round); }

    // The smallest occurrence that saves: condominium, contact by key and name, and the seeded
    // type.
    OccurrenceForm occurrence() const
    {
        OccurrenceForm f = OccurrenceRecord::empty(kNow);
        f.condominio = kCondominium;
        f.codContacto = marta_;
        f.contacto = QStringLiteral("Marta Reis");
        f.tipo = QStringLiteral("Fuga de água");
        return f;
    }
    static EquipmentForm item(const QString& code)
    {
        EquipmentForm f = EquipmentRecord::empty(kNow.date());
        f.codigo = code;
        f.nome = QStringLiteral("Bomba de água");
        f.tipo = QStringLiteral("Bomba");
        f.condominio = kCondominium;
        return f;
    }
    // The action is passed both by key and by name, as a picked action would fill the form.
    static TaskForm task(std::int64_t action, const QString& actionName)
    {
        TaskForm f = TaskRecord::empty(kNow.date());
        f.codAccao = action;
        f.accao = actionName;
        f.condominio = kCondominium;
        return f;
    }

    std::int64_t marta_ = 0;
    // Each round's row named by the first writer and deleted by the other.
    std::map<int, std::int64_t> key_;
};

} // namespace

TEST_P(OccurrenceRacesTest, AnOccurrenceMeetsTheDeletionOfARowItNames)
{
    // Builds a round's setup that inserts the row to be deleted and stores its key under that
    // round.
    const auto deletionOf = [this](const char* table, const char* key, const char* what) {
        return [this, table, key, what](db::Database&, int round) {
            key_[round] = named(QString::fromLatin1(table), QString::fromLatin1(key), nameOf(what, round));
        };
    };
    // Each case gives a per-round setup, two writers run from their own sessions, and a check that
    // receives both answers.
    run(folder(), db(), kUser,
        {{"an occurrence notifying a third party deleted meanwhile", deletionOf("TFornecedor", "CodFornecedor", "Obras"),
          [this](Session& s, int round) {
              OccurrenceForm f = occurrence();
              f.codFornecedor = key_[round];
              f.fornecedor = nameOf("Obras", round);
              return answerOf(OccurrenceRecord::save(s, Mode::Insert, f));
          },
          [this](Session& s, int round) { return answerOf(entities::ThirdPartyRecord::remove(s, key_[round])); },
          [](db::Database& db, int, const QString& occurrence, const QString& deletion) {
              // The occurrence may be refused because its third party is gone, or the deletion
              // because an occurrence names it; noRowNamesAMissingOne then checks no orphan
              // remains.
              oneOfTwo(occurrence, deletion, refused(txt::TerceiroInexistente),
                       refused(txt::ExistemOcorrenciasOuEquipamentosComEste));
              noRowNamesAMissingOne(db);
          }},
         {"an occurrence of an equipment item deleted meanwhile",
          [this](db::Database& db, int round) {
              // Inserted directly as a row rather than through the equipment save, keyed by its
              // round's code.
              test::RowBuilder(QStringLiteral("TEquipamento"))
                  .set(QStringLiteral("CodEquipamento"), nameOf("EQ", round))
                  .set(QStringLiteral("CodCondominio"), "0031")
                  .set(QStringLiteral("Descricao"), nameOf("Elevador", round))
                  .insert(db);
          },
          [this](Session& s, int round) {
              OccurrenceForm f = occurrence();
              f.codEquipamento = nameOf("EQ", round);
              f.equipamento = nameOf("Elevador", round);
              return answerOf(OccurrenceRecord::save(s, Mode::Insert, f));
          },
          [](Session& s, int round) { return answerOf(EquipmentRecord::remove(s, nameOf("EQ", round))); },
          [](db::Database& db, int, const QString& occurrence, const QString& deletion) {
              oneOfTwo(occurrence, deletion, refused(txt::EquipamentoInexistente),
                       refused(txt::ExistemOcorrenciasComEsteEquipamento));
              noRowNamesAMissingOne(db);
          }},
         {"an occurrence of a type deleted meanwhile", deletionOf("TTipoOcorrencia", "idTipoOcorrencia", "Infiltração"),
          [this](Session& s, int round) {
              OccurrenceForm f = occurrence();
              f.idTipo = key_[round];
              f.tipo = nameOf("Infiltração", round);
              return answerOf(OccurrenceRecord::save(s, Mode::Insert, f));
          },
          [this](Session& s, int round) {
              // Types are removed through the shared lookup writer with the occurrence-type table
              // description.
              return answerOf(records::LookupRecord::remove(s, tiposOcorrencia(), key_[round]));
          },
          [](db::Database& db, int, const QString& occurrence, const QString& deletion) {
              // This race expects OcorrenciaInexistente from the occurrence side and
              // ExistemOcorrenciasComEsteTipoAssociado from the deletion.
              oneOfTwo(occurrence, deletion, refused(txt::OcorrenciaInexistente),
                       refused(txt::ExistemOcorrenciasComEsteTipoAssociado));
              noRowNamesAMissingOne(db);
          }},
         {"an occurrence of an intervention type deleted meanwhile",
          deletionOf("TTipoIntervencao", "idTipoIntervencao", "Reparação"),
          [this](Session& s, int round) {
              OccurrenceForm f = occurrence();
              f.idTipoIntervencao = key_[round];
              f.tipoIntervencao = nameOf("Reparação", round);
              return answerOf(OccurrenceRecord::save(s, Mode::Insert, f));
          },
          [this](Session& s, int round) {
              return answerOf(records::LookupRecord::remove(s, tiposIntervencao(), key_[round]));
          },
          [](db::Database& db, int, const QString& occurrence, const QString& deletion) {
              oneOfTwo(occurrence, deletion, refused(txt::TipoDeIntervencaoInexistente),
                       refused(txt::ExistemOcorrenciasComEsteTipoAssociado));
              noRowNamesAMissingOne(db);
          }}});
}

TEST_P(OccurrenceRacesTest, AnEquipmentItemMeetsAnotherSaveAndTheDeletionOfARowItNames)
{
    // A third party or a type gone meanwhile leaves the item saved without
    // it, as a name not found is stored.
    const auto itemWithout = [](const char* column, const char* code) {
        // The save must always be done. The deletion is either done, in which case the stored key
        // is 0, or refused with the given text, in which case the key is kept.
        return [column, code](db::Database& db, int round, const QString& saved, const QString& deletion,
                        const QString& refusal) {
            EXPECT_EQ(saved, kDone);
            EXPECT_TRUE(deletion == kDone || deletion == refusal) << deletion.toStdString();
            const std::int64_t stored = db.scalar(QStringLiteral("SELECT %1 FROM TEquipamento WHERE CodEquipamento = ?")
                                                      .arg(QLatin1String(column)),
                                                  {nameOf(code, round)})
                                            .toInt();
            // A stored 0 and a done deletion must go together, so the item never keeps a key whose
            // row is gone.
            EXPECT_EQ(stored == 0, deletion == kDone);
            noRowNamesAMissingOne(db);
        };
    };
    run(folder(), db(), kUser,
        {{"an item maintained by a third party deleted meanwhile",
          [this](db::Database&, int round) {
              // A fresh supplier each round, whose key the item names and the other side deletes.
              key_[round] = named(QStringLiteral("TFornecedor"), QStringLiteral("CodFornecedor"), nameOf("Tubos", round));
          },
          [this](Session& s, int round) {
              EquipmentForm f = item(nameOf("EQS", round));
              f.codFornecedor = key_[round];
              f.fornecedor = nameOf("Tubos", round);
              return answerOf(EquipmentRecord::save(s, Mode::Insert, f));
          },
          [this](Session& s, int round) { return answerOf(entities::ThirdPartyRecord::remove(s, key_[round])); },
          [itemWithout](db::Database& db, int round, const QString& saved, const QString& deletion) {
              itemWithout("CodFornecedor", "EQS")(db, round, saved, deletion,
                                                  refused(txt::ExistemOcorrenciasOuEquipamentosComEste));
          }},
         {"an item of a type deleted meanwhile",
          [this](db::Database&, int round) {
              key_[round] = named(QStringLiteral("TTipoEquipamento"), QStringLiteral("idTipoEquipamento"),
                                  nameOf("Caldeira", round));
          },
          [this](Session& s, int round) {
              EquipmentForm f = item(nameOf("EQT", round));
              // The item names the new type by key as well as by its name.
              f.idTipo = key_[round];
              f.tipo = nameOf("Caldeira", round);
              return answerOf(EquipmentRecord::save(s, Mode::Insert, f));
          },
          [this](Session& s, int round) {
              return answerOf(records::LookupRecord::remove(s, tiposEquipamento(), key_[round]));
          },
          [itemWithout](db::Database& db, int round, const QString& saved, const QString& deletion) {
              itemWithout("idTipoEquipamento", "EQT")(db, round, saved, deletion,
                                               refused(txt::ExistemEquipamentosComEsteTipoAssociado));
          }},
         {"two items saved under one code",
          {},
          [](Session& s, int round) { return answerOf(EquipmentRecord::save(s, Mode::Insert, item(nameOf("DUP", round)))); },
          [](Session& s, int round) { return answerOf(EquipmentRecord::save(s, Mode::Insert, item(nameOf("DUP", round)))); },
          [](db::Database& db, int round, const QString& one, const QString& other) {
              // Either side may lose with the duplicate-code refusal, and exactly one row must
              // carry that code.
              oneOfTwo(one, other, refused(txt::EsteCodigoJaSeEncontraAssociado),
                       refused(txt::EsteCodigoJaSeEncontraAssociado));
              EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM TEquipamento WHERE CodEquipamento = ?"),
                                  {nameOf("DUP", round)})
                            .toInt(),
                        1);
          }}});
}

TEST_P(OccurrenceRacesTest, AnAgendaTaskMeetsTheDeletionOfItsActionItsUserOrItsCondominium)
{
    run(folder(), db(), kUser,
        {{"a task of an action deleted meanwhile",
          [this](db::Database&, int round) {
              key_[round] = named(QStringLiteral("TAccao"), QStringLiteral("CodAccao"), nameOf("Limpezas", round));
          },
          [this](Session& s, int round) {
              return answerOf(TaskRecord::save(s, Mode::Insert, task(key_[round], nameOf("Limpezas", round))));
          },
          [this](Session& s, int round) { return answerOf(records::LookupRecord::remove(s, accoes(), key_[round])); },
          [](db::Database& db, int, const QString& task, const QString& deletion) {
              oneOfTwo(task, deletion, refused(txt::AccaoInexistente), refused(txt::ExistemMarcacoesNaAgendaComEsta));
              noRowNamesAMissingOne(db);
          }},
         {"a task of a user deleted meanwhile",
          [this](db::Database& db, int round) {
              // User codes 20 plus the round keep each round's manager apart; round 0 also creates
              // the shared action key_[-1].
              test::addUser(db, QString::number(20 + round), nameOf("Gestor", round), 3);
              if (round == 0)
                  key_[-1] = named(QStringLiteral("TAccao"), QStringLiteral("CodAccao"), QStringLiteral("Reunião"));
          },
          [this](Session& s, int round) {
              TaskForm f = task(key_[-1], QStringLiteral("Reunião"));
              // The manager is given as its user code text.
              f.gestor = QString::number(20 + round);
              return answerOf(TaskRecord::save(s, Mode::Insert, f));
          },
          [](Session& s, int round) { return answerOf(shell::UserRecord::remove(s, QString::number(20 + round))); },
          [](db::Database& db, int round, const QString& task, const QString& deletion) {
              // The user gone first, the task is stored without a user, as a
              // user not found is; gone after, his deletion leaves it without.
              EXPECT_EQ(task, kDone);
              // Both sides are always done, and in either order no task keeps that user's code as
              // manager.
              EXPECT_EQ(deletion, kDone);
              EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM TAgenda WHERE CodGestor = ?"),
                                  {QString::number(20 + round)})
                            .toInt(),
                        0);
              noRowNamesAMissingOne(db);
          }},
         {"a task of a condominium deleted meanwhile",
          [this](db::Database& db, int round) {
              // A fresh condominium K<round> each round; round 0 also creates the shared action
              // key_[-2].
              test::addCondominium(db, QStringLiteral("K%1").arg(round), nameOf("Obra", round),
                                   QStringLiteral("1"));
              if (round == 0)
                  key_[-2] = named(QStringLiteral("TAccao"), QStringLiteral("CodAccao"), QStringLiteral("Vistoria"));
          },
          [this](Session& s, int round) {
              TaskForm f = task(key_[-2], QStringLiteral("Vistoria"));
              // Builds the "code - name" text, e.g. "K3 - Obra 3", that the task resolves to its
              // condominium.
              f.condominio = QStringLiteral("K%1").arg(round) + QStringLiteral(" - ") + nameOf("Obra", round);
              return answerOf(TaskRecord::save(s, Mode::Insert, f));
          },
          [](Session& s, int round) {
              // The condominium is removed through CondominiumDeletion, which must leave no task
              // naming it.
              return answerOf(condominiums::CondominiumDeletion::remove(s, QStringLiteral("K%1").arg(round)));
          },
          [](db::Database& db, int, const QString& task, const QString& deletion) {
              // Both done: the task is kept naming no condominium.
              EXPECT_EQ(task, kDone);
              // Both writes are always done; the orphan check confirms the task does not keep the
              // deleted code.
              EXPECT_EQ(deletion, kDone);
              noRowNamesAMissingOne(db);
          }}});
}

// Instantiates the race tests for each engine.
LUMIRO_BOTH_ENGINES(OccurrenceRacesTest);
