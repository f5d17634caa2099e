// The instances' windows share the screen: no gap and no overlap between
// them, none past its edges, whatever its width divides into.
#include "instance_layout.h"

#include <gtest/gtest.h>

namespace sheethost {
namespace {

TEST(InstanceLayout, WindowsTileTheScreenEdgeToEdge)
{
    for (int width : {640, 641, 1023}) {
        for (int count : {1, 2}) {
            SCOPED_TRACE(testing::Message() << width << " wide, " << count << " windows");
            int left = 0;
            for (int index = 0; index < count; ++index) {
                InstanceBounds bounds = LayOutInstance(index, count, width, 480);
                EXPECT_EQ(bounds.left, left);
                EXPECT_EQ(bounds.top, 0);
                EXPECT_EQ(bounds.bottom, 480);
                EXPECT_GT(bounds.right, bounds.left);
                left = bounds.right;
            }
            EXPECT_EQ(left, width);
        }
    }
}

} // namespace
} // namespace sheethost
