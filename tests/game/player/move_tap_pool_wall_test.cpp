// The pool wall: in the pool a stroke that reaches the finish line's volume stops there; in the
// open water the same stroke carries on past it.
#include <gtest/gtest.h>

#include "course_fixture.h"

namespace {

class PoolWallTest : public coursetest::CourseTest {
protected:
    PoolWallTest() : CourseTest(1) {}
};

TEST_F(PoolWallTest, AStrokeIntoTheFinishStopsAtThePoolWallOnly) {
    struct Case {
        Enums::ZONE zone;
        bool stops;
    };
    // The finish volume's near face.
    const float wall = -199.5f;
    for (const Case& c : {Case{Enums::ZONE::POOL, true}, Case{Enums::ZONE::OCEAN, false}}) {
        SCOPED_TRACE(static_cast<int>(c.zone));
        Restart();
        game.session->currentZone = c.zone;
        StartRun();
        // The session's finish is not under test: only the stroke's own check.
        game.session->isGameStarted = false;
        PlaceAt(wall + 2.0f);
        TapAt(0.9f);  // a good stroke covers about four units
        FinishStroke();
        if (c.stops) {
            EXPECT_LT(Where().x, wall + 0.3f + 0.01f);
            EXPECT_GT(Where().x, wall);
        } else {
            EXPECT_LT(Where().x, wall - 1.0f);
        }
    }
}

}  // namespace
