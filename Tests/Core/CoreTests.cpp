// Ownership, collections, streams, events and the live-object registry.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Core/Component.h"
#include "Core/DenormalGuard.h"
#include "Core/Event.h"
#include "Core/LiveRegistry.h"
#include "Core/MemoryStream.h"
#include "Core/OwnedCollection.h"
#include "Core/Rounding.h"

namespace {

std::vector<std::string> Freed;

class TNamed : public TComponent {
 public:
  TNamed(TComponent* Owner, std::string Name) : TComponent(Owner), FName(std::move(Name)) {}
  ~TNamed() override { Freed.push_back(FName); }

 private:
  std::string FName;
};

TEST(Component, FreesOwnedComponentsInReverseOrderOfCreation) {
  Freed.clear();
  auto* Root = new TNamed(nullptr, "root");
  new TNamed(Root, "a");
  auto* B = new TNamed(Root, "b");
  new TNamed(B, "b1");
  new TNamed(Root, "c");
  Root->Free();
  EXPECT_EQ(Freed, (std::vector<std::string>{"root", "c", "b", "b1", "a"}));
}

TEST(Component, AComponentFreedEarlyLeavesItsOwner) {
  Freed.clear();
  TNamed Root(nullptr, "root");
  (new TNamed(&Root, "a"))->Free();
  EXPECT_EQ(Root.ComponentCount(), 0);
}

TEST(OwnedCollection, InsertsAtAnIndexAndRefusesIndicesOutOfBounds) {
  TOwnedCollection<int> Items;
  Items.Add(std::make_unique<int>(7));
  Items.Insert(0, std::make_unique<int>(5));
  EXPECT_EQ(Items[0], 5);
  EXPECT_EQ(Items[1], 7);
  EXPECT_THROW(Items.Insert(3, std::make_unique<int>(9)), EListError);
  Items.Delete(0);
  EXPECT_EQ(Items[0], 7);
  for (int Bad : {-1, 1}) {
    try {
      Items.Items(Bad);
      FAIL() << "no error for " << Bad;
    } catch (const EListError& e) {
      EXPECT_EQ(std::string(e.what()), "Index out of bounds (" + std::to_string(Bad) + ")");
    }
  }
  EXPECT_THROW(Items.Delete(3), EListError);
}

TEST(MemoryStream, ReadsAndWritesAtItsPosition) {
  TMemoryStream Stream;
  Stream.WriteValue<int32_t>(0x01020304);
  Stream.Write("abc", 3);
  EXPECT_EQ(Stream.Size(), 7);
  Stream.SetPosition(0);
  EXPECT_EQ(Stream.ReadValue<int32_t>(), 0x01020304);
  char Text[8] = {};
  EXPECT_EQ(Stream.Read(Text, 8), 3);  // only what is left
  EXPECT_STREQ(Text, "abc");
  EXPECT_THROW(Stream.ReadValue<int32_t>(), EStreamError);
  Stream.Seek(-3, TSeekOrigin::soEnd);
  Stream.Write("xyzw", 4);
  EXPECT_EQ(Stream.Size(), 8);
}

struct TTarget {
  int Sum = 0;
  void Add(int x) { Sum += x; }
  void Twice(int x) { Sum += 2 * x; }
};

TEST(Event, ComparesBoundCode) {
  TTarget A, B;
  using TIntEvent = TEvent<void(int)>;
  TIntEvent Unbound;
  EXPECT_FALSE(Unbound);
  auto AddA = TIntEvent::Bind<&TTarget::Add>(&A);
  auto AddB = TIntEvent::Bind<&TTarget::Add>(&B);
  auto TwiceA = TIntEvent::Bind<&TTarget::Twice>(&A);
  EXPECT_TRUE(AddA.SameCode(AddB));
  EXPECT_FALSE(AddA == AddB);
  EXPECT_FALSE(AddA.SameCode(TwiceA));
  AddA(3);
  TwiceA(1);
  EXPECT_EQ(A.Sum, 5);
}

TEST(LiveRegistry, TellsLiveObjectsFromOthers) {
  auto Registry = std::make_unique<TLiveRegistry>();
  int Objects[64];
  for (int& o : Objects) EXPECT_TRUE(Registry->Insert(&o));
  for (int i = 0; i < 64; i += 2) Registry->Remove(&Objects[i]);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(Registry->Contains(&Objects[i]), i % 2 == 1) << i;
  EXPECT_FALSE(Registry->Contains(nullptr));
  int Foreign;
  EXPECT_FALSE(Registry->Contains(&Foreign));
  // Removed slots are reused without cutting the probe chains of those still live.
  for (int i = 0; i < 64; i += 2) EXPECT_TRUE(Registry->Insert(&Objects[i]));
  for (int& o : Objects) EXPECT_TRUE(Registry->Contains(&o));
}

TEST(LiveRegistry, RefusesInsertionsOnceFull) {
  auto Registry = std::make_unique<TLiveRegistry>();
  std::vector<char> Objects(TLiveRegistry::kCapacity + 1);
  for (size_t i = 0; i < TLiveRegistry::kCapacity; ++i) ASSERT_TRUE(Registry->Insert(&Objects[i]));
  EXPECT_FALSE(Registry->Insert(&Objects.back()));
  EXPECT_FALSE(Registry->Contains(&Objects.back()));
  EXPECT_TRUE(Registry->Contains(&Objects[17]));
}

}  // namespace

#if defined(__SSE__)
#include <xmmintrin.h>

namespace {

TEST(DenormalGuard, FlushesWhileAliveAndRestoresTheCallersMode) {
  const unsigned Before = _mm_getcsr();
  volatile float Tiny = 1e-39f;  // a denormal
  {
    TDenormalGuard Guard;
    volatile float Half = Tiny * 0.5f;
    EXPECT_EQ(Half, 0.0f);
  }
  EXPECT_EQ(_mm_getcsr(), Before);
  volatile float Half = Tiny * 0.5f;
  EXPECT_GT(Half, 0.0f);
}

// Callers that flush already, in part or wholly, with another rounding mode: the guard
// flushes both ways inside and leaves the caller's control bits (not its sticky
// exception flags, which the flushed arithmetic may raise) as they were.
TEST(DenormalGuard, KeepsEveryCallersControlBits) {
  constexpr unsigned kFlushToZero = 0x8000, kDenormalsAreZero = 0x0040, kRoundTowardZero = 0x6000;
  constexpr unsigned kExceptionFlags = 0x003F;
  const unsigned Original = _mm_getcsr();
  for (unsigned Mode : {0u, kFlushToZero, kDenormalsAreZero, kFlushToZero | kDenormalsAreZero,
                        kFlushToZero | kDenormalsAreZero | kRoundTowardZero}) {
    _mm_setcsr((Original & ~(kFlushToZero | kDenormalsAreZero)) | Mode);
    const unsigned Before = _mm_getcsr();
    {
      TDenormalGuard Guard;
      EXPECT_EQ(_mm_getcsr() & (kFlushToZero | kDenormalsAreZero), kFlushToZero | kDenormalsAreZero) << Mode;
      volatile float Tiny = 1e-39f;
      volatile float Half = Tiny * 0.5f;
      EXPECT_EQ(Half, 0.0f) << Mode;
    }
    EXPECT_EQ(_mm_getcsr() & ~kExceptionFlags, Before & ~kExceptionFlags) << Mode;
  }
  _mm_setcsr(Original);
}

}  // namespace
#endif

TEST(Rounding, NearestTiesToEvenNaNToZeroAndSaturating) {
  const std::pair<double, std::int32_t> Cases[] = {{0.5, 0},
                                                   {1.5, 2},
                                                   {2.5, 2},
                                                   {-0.5, 0},
                                                   {-1.5, -2},
                                                   {2.4999, 2},
                                                   {NAN, 0},
                                                   {1e300, INT32_MAX},
                                                   {-1e300, INT32_MIN},
                                                   {INFINITY, INT32_MAX},
                                                   {-INFINITY, INT32_MIN},
                                                   {2147483646.6, INT32_MAX}};
  for (auto [Value, Expected] : Cases) EXPECT_EQ(RoundToInt32(Value), Expected) << Value;
}
