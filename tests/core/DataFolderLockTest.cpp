// The data folder's lock: programs with the databases open share it, and
// while one holds it alone no other opens the databases.
#include "core/DataFolderLock.h"
#include "core/db/DatabaseOpener.h"
#include "core/db/SqliteDatabase.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using files::DataFolderLock;

TEST(DataFolderLock, OpenDatabasesShareItAndMaintenanceHoldsItAlone)
{
    test::TestDataFolder folder;
    const QString bdados = folder.settings().databaseFolder();
    auto first = folder.open();
    auto second = folder.open();
    // Two programs open: nobody holds the folder alone, not even one of them.
    EXPECT_EQ(DataFolderLock::take(bdados, DataFolderLock::Mode::Exclusive), nullptr);
    DataFolderLock* own = static_cast<db::SqliteDatabase&>(*first).folderLock();
    ASSERT_NE(own, nullptr);
    EXPECT_FALSE(own->makeExclusive());
    EXPECT_EQ(own->mode(), DataFolderLock::Mode::Shared);

    second.reset();
    ASSERT_TRUE(own->makeExclusive());
    try {
        folder.open();
        ADD_FAILURE() << "opened while the folder was held alone";
    } catch (const db::OpenError& e) {
        EXPECT_EQ(e.reason(), db::OpenError::Reason::InUse);
    }
    own->makeShared();
    EXPECT_NE(folder.open(), nullptr);
    first.reset();
    EXPECT_NE(DataFolderLock::take(bdados, DataFolderLock::Mode::Exclusive), nullptr);
}
