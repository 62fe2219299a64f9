/*
 * Checks the engine's small value helpers: damped motion, text formatting, colour notation, random
 * numbers, curves, gradients and noise. The tests share no state; they feed fixed inputs and
 * compare with results worked out by hand or with bounds the result must keep. The random
 * generators get fixed seeds, so a failure repeats on the next run.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"

using namespace Engine;

TEST(SmoothDampTest, ApproachesWithoutOvershootAndHoldsOnZeroDelta) {
    float v = 0, x = 1;
    for (int i = 0; i < 200; ++i) {
        // The velocity is passed by reference and carried from frame to frame, so v must live
        // outside the loop. 200 frames of 1/60 s are about eleven smoothing times of 0.3 s, enough
        // to settle within 1e-3.
        float next = Mathf::SmoothDamp(x, 0.3f, v, 0.3f, 1.0f / 60);
        EXPECT_LE(next, x);
        EXPECT_GE(next, 0.3f);
        x = next;
    }
    EXPECT_NEAR(x, 0.3f, 1e-3);
    float before = x, vel = v;
    EXPECT_EQ(Mathf::SmoothDamp(before, 1.0f, vel, 0.3f, 0), before);
    // One step by hand: omega = 2/0.3, x = omega/60.
    float velocity = 0;
    // In numbers: omega is 6.667, xx 0.1111 and k about 0.895. With change 0.7 and temp 0.0778 the
    // step lands near 0.996 and leaves a velocity near -0.464.
    float omega = 2.0f / 0.3f, xx = omega / 60.0f, k = 1 / (1 + xx + 0.48f * xx * xx + 0.235f * xx * xx * xx);
    float change = 1.0f - 0.3f, temp = (omega * change) / 60.0f;
    EXPECT_NEAR(Mathf::SmoothDamp(1.0f, 0.3f, velocity, 0.3f, 1.0f / 60), 0.3f + (change + temp) * k, 1e-6);
    EXPECT_NEAR(velocity, (-omega * temp) * k, 1e-5);
}

TEST(FormatTest, PositionalArgumentsBooleansAndBraces) {
    EXPECT_EQ(Format("v{0} b{1} u{2} bi{3}", "1.2", 7, int64_t{3}, 1), "v1.2 b7 u3 bi1");
    EXPECT_EQ(Format("{1}-{0}-{1}", true, false), "False-True-False");
    // Doubled braces become single ones, while an index without an argument and a name that is no
    // number stay as written.
    EXPECT_EQ(Format("{{0}} {5} {x}", 1), "{0} {5} {x}");
    EXPECT_EQ(Format("{0}", 0.3f), "0.3");
}

TEST(ColorTest, HtmlNotationBothWays) {
    struct Case {
        const char* text;
        bool ok;
        const char* rgba;
    };
    for (const Case& c : {Case{"#FF000080", true, "FF000080"}, Case{"#00ff00", true, "00FF00FF"},
                          Case{"#abc", true, "AABBCCFF"}, Case{"#abcd", true, "AABBCCDD"}, Case{"red", true, "FF0000FF"},
                          Case{"#12345", false, ""}, Case{"#GG0000", false, ""}, Case{"", false, ""},
                          Case{"nocolour", false, ""}}) {
        // Short forms double each digit, so "#abc" reads as AABBCC, and a missing alpha becomes
        // FF.
        auto parsed = ParseHtmlColor(c.text);
        EXPECT_EQ(parsed.has_value(), c.ok) << c.text;
        if (parsed) EXPECT_EQ(ToHtmlRGBA(*parsed), c.rgba) << c.text;
    }
}

TEST(RandomTest, RangesAndDirections) {
    Random r(42);
    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        int v = r.Range(3, 6);
        EXPECT_GE(v, 3);
        EXPECT_LT(v, 6);
        sawMin |= v == 3;
        float f = r.Range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
        EXPECT_LE(r.InsideUnitCircle().SqrMagnitude(), 1.0f);
        EXPECT_NEAR(r.Direction().Magnitude(), 1.0f, 1e-4);
    }
    EXPECT_TRUE(sawMin);
    // Integer ranges leave out the upper end, so this one is empty; it must yield the lower end.
    EXPECT_EQ(r.Range(5, 5), 5);
    Random a(7), b(7);
    EXPECT_EQ(a.Range(0, 1000000), b.Range(0, 1000000));
}

TEST(CurveTest, LinearCurveGradientAndNoise) {
    AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
    EXPECT_NEAR(line.Evaluate(1), 2, 1e-5);
    EXPECT_EQ(line.Evaluate(-1), 0);
    EXPECT_EQ(line.Evaluate(3), 4);
    // A curve without keys has nothing to clamp to and reads as zero.
    EXPECT_EQ(AnimationCurve().Evaluate(1), 0);
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-5);
    EXPECT_LT(ease.Evaluate(0.1f), 0.1f);

    Gradient g = Gradient::TwoColors(Color(1, 0, 0, 1), Color(0, 0, 1, 0));
    Color mid = g.Evaluate(0.5f);
    EXPECT_NEAR(mid.r, 0.5f, 1e-5);
    EXPECT_NEAR(mid.b, 0.5f, 1e-5);
    EXPECT_NEAR(mid.a, 0.5f, 1e-5);

    float n1 = PerlinNoise(1.3f, 2.7f);
    EXPECT_EQ(n1, PerlinNoise(1.3f, 2.7f));
    EXPECT_NEAR(PerlinNoise(1.3f, 2.7f), PerlinNoise(1.301f, 2.7f), 0.01f);
    for (float x = 0; x < 20; x += 0.37f) {
        float n = PerlinNoise(x, x * 0.5f);
        EXPECT_GE(n, 0);
        EXPECT_LE(n, 1);
    }
}
