#include "core/PtrArray.h"

#include "TestSupport.h"

#include <algorithm>
#include <array>

namespace qb {
namespace {

class PtrArrayTest : public test::ModelTest {
protected:
    std::array<int, 200> values{};
    void Fill(TPtrArray<int>& array, int n) {
        for (int i = 0; i < n; ++i) array.Add(&values[static_cast<std::size_t>(i)]);
    }
};

TEST_F(PtrArrayTest, GrowsOneQuantumOfThirtyTwoItemsAtATime) {
    TPtrArray<int> array;
    EXPECT_EQ(array.CapacityBytes(), 128u);
    Fill(array, 32);
    EXPECT_EQ(array.CapacityBytes(), 128u);
    array.Add(&values[32]);  // the 33rd
    EXPECT_EQ(array.CapacityBytes(), 256u);
    Fill(array, 0);
    for (int i = 33; i < 64; ++i) array.Add(&values[static_cast<std::size_t>(i)]);
    EXPECT_EQ(array.CapacityBytes(), 256u);
    array.Add(&values[64]);  // the 65th
    EXPECT_EQ(array.CapacityBytes(), 384u);
    ASSERT_EQ(array.Count(), 65u);
    for (std::uint32_t i = 0; i < array.Count(); ++i) EXPECT_EQ(array[i], &values[i]);
}

// Reserving room for n items gives the capacity that n adds reach, and the
// adds then keep the buffer; a smaller reserve changes nothing.
TEST_F(PtrArrayTest, ReserveTakesTheCapacityTheAddsWouldReachAtOnce) {
    for (const int n : {0, 1, 32, 33, 64, 65, 200}) {
        TPtrArray<int> added;
        Fill(added, n);
        TPtrArray<int> reserved;
        reserved.Add(&values[0]);
        reserved.Reserve(static_cast<std::uint32_t>(n));
        reserved.Reserve(static_cast<std::uint32_t>(n / 2));
        int* const* buffer = reserved.begin();
        for (int i = 1; i < n; ++i) reserved.Add(&values[static_cast<std::size_t>(i)]);
        EXPECT_EQ(reserved.CapacityBytes(), added.CapacityBytes()) << n;
        if (n > 0) {
            EXPECT_EQ(reserved.begin(), buffer) << n;
        }
        ASSERT_EQ(reserved.Count(), static_cast<std::uint32_t>(std::max(n, 1)));
        for (std::uint32_t i = 0; i < reserved.Count(); ++i) EXPECT_EQ(reserved[i], &values[i]) << n;
    }
}

TEST_F(PtrArrayTest, ClearShrinksToOneQuantumAndKeepsTheItems) {
    TPtrArray<int> array;
    Fill(array, 100);
    EXPECT_EQ(array.CapacityBytes(), 512u);
    array.Clear();
    EXPECT_EQ(array.Count(), 0u);
    EXPECT_EQ(array.CapacityBytes(), 128u);
    EXPECT_EQ(values[99], 0);  // the items themselves are untouched
    Fill(array, 40);           // and the array is usable again
    EXPECT_EQ(array.CapacityBytes(), 256u);
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(PtrArrayTest, GetOutOfBoundsShowsOneErrorAndReturnsTheFirstItem) {
    TPtrArray<int> array;
    Fill(array, 3);
    EXPECT_EQ(array.Get(2), &values[2]);
    EXPECT_TRUE(sink.messages.empty());

    EXPECT_EQ(array.Get(3), &values[0]);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, "Position exceeds bounds in TPtrArray::Get()");
    EXPECT_EQ(sink.messages[0].caption, "Error");
    EXPECT_EQ(sink.messages[0].kind, MessageKind::Error);
}

TEST_F(PtrArrayTest, GetOnAnEmptyArrayReturnsNullAfterTheError) {
    TPtrArray<int> array;
    EXPECT_EQ(array.Get(0), nullptr);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, "Position exceeds bounds in TPtrArray::Get()");
}

TEST_F(PtrArrayTest, CopiesAreIndependent) {
    TPtrArray<int> array;
    Fill(array, 40);
    TPtrArray<int> copy = array;
    copy.Clear();
    EXPECT_EQ(array.Count(), 40u);
    EXPECT_EQ(array[39], &values[39]);
    EXPECT_EQ(copy.Count(), 0u);
}

}  // namespace
}  // namespace qb
