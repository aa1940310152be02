/*
 * Exercises C++ classes and functions exposed to Lua through Bind. A test binds a few types on a
 * fresh state, runs a chunk that leaves its results in script globals, and compares those from
 * C++; an empty string from Run means the chunk succeeded. Where ownership matters, the script
 * forces a collection and the test then reads counters kept by constructors and destructors. Other
 * tests pin down which overload a script value may match and what the error says when none does.
 */
#include <memory>
#include <stdexcept>

#include "bind_support.h"

using ::testing::HasSubstr;

namespace {

// `destroyed` counts every Shape that goes, temporaries included, so an unexpected copy shows up
// in the tests that compare it.
struct Shape {
    virtual ~Shape() { ++destroyed; }
    virtual float Area() const = 0;
    std::string Kind() const { return "shape"; }
    static inline int destroyed = 0;
};

// The area uses 3 as its factor, so radius 2 gives exactly 12.
struct Circle : Shape {
    explicit Circle(float r = 1.0f) : radius(r) {}
    float Area() const override { return 3.0f * radius * radius; }
    float Radius() const { return radius; }
    float radius;
};

struct Square : Shape {
    float Area() const override { return 4.0f; }
};

// Not registered: shows as its nearest registered base.
struct TinyCircle : Circle {
    TinyCircle() : Circle(0.1f) {}
};

// A free function can be bound as a method when its first parameter is the object: c:Scale(1.5)
// passes c as that argument.
void ScaleCircle(Circle& c, float factor) { c.radius *= factor; }

class ShapeClasses : public BindTest {
protected:
    ShapeClasses() {
        Bind::Class<Shape>(L, "Shape").def("Area", &Shape::Area).def("Kind", &Shape::Kind);
        Bind::Class<Circle, Bind::Bases<Shape>>(L, "Circle")
            .constructor<float>()
            .def("Radius", &Circle::Radius)
            .def("Scale", &ScaleCircle);
        // Squares made by scripts live in a shared_ptr, so C++ can share them. Circle names no
        // such holder, and the tests below depend on that difference.
        Bind::Class<Square, Bind::Bases<Shape>, std::shared_ptr<Square>>(L, "Square").constructor<>();
        // The counter is static and still holds what earlier tests destroyed.
        Shape::destroyed = 0;
    }
};

TEST_F(ShapeClasses, ReturnedPointersShowTheMostDerivedRegisteredClass) {
    // Lua receives bare pointers to these objects, so they must outlive the scripts; being static,
    // they also need no capture in the lambdas.
    static Circle circle(2.0f);
    static TinyCircle tiny;
    Bind::Module(L)
        .def("TheCircle", [] { return static_cast<Shape*>(&circle); })
        .def("TheTiny", [] { return static_cast<Shape*>(&tiny); })
        .def("NoShape", []() -> Shape* { return nullptr; });
    // The functions return Shape*, yet Radius is bound on Circle alone, so the call works only if
    // the object's real type is looked up. TheTiny falls back to Circle in the same way and reads
    // 0.1.
    EXPECT_EQ(Run("r = TheCircle():Radius() a = TheCircle():Area() k = TheCircle():Kind()"), "");
    EXPECT_FLOAT_EQ(Get<float>("r"), 2.0f);
    EXPECT_FLOAT_EQ(Get<float>("a"), 12.0f);
    EXPECT_EQ(Get<std::string>("k"), "shape");
    EXPECT_EQ(Run("t = TheTiny():Radius() isNil = NoShape() == nil"), "");
    EXPECT_FLOAT_EQ(Get<float>("t"), 0.1f);
    EXPECT_TRUE(Get<bool>("isNil"));
}

TEST_F(ShapeClasses, DerivedObjectsAreAcceptedWhereTheBaseIsExpected) {
    Bind::Module(L)
        .def("AreaOf", [](const Shape& s) { return s.Area(); })
        .def("Pick", [](const Circle&) { return std::string("circle"); })
        .def("Pick", [](const Shape&) { return std::string("shape"); });
    // A Circle fits both overloads of Pick and gets the Circle one; a Square fits just the Shape
    // one.
    EXPECT_EQ(Run("a = AreaOf(Circle(1)) p1 = Pick(Circle(1)) p2 = Pick(Square())"), "");
    EXPECT_FLOAT_EQ(Get<float>("a"), 3.0f);
    EXPECT_EQ(Get<std::string>("p1"), "circle");
    EXPECT_EQ(Get<std::string>("p2"), "shape");
}

TEST_F(ShapeClasses, SharedHoldersShareOwnershipWithTheEngine) {
    std::shared_ptr<Shape> kept;
    Bind::Module(L)
        .def("Keep", [&kept](const std::shared_ptr<Shape>& s) { kept = s; })
        .def("MakeCircle", [] { return std::shared_ptr<Shape>(std::make_shared<Circle>(3.0f)); })
        .def("RadiusOf", [](std::shared_ptr<Circle> c) { return c->radius; });
    // RadiusOf wants a shared_ptr<Circle>, while MakeCircle returned a shared_ptr<Shape>, so the
    // pointer is also cast down to the derived class.
    EXPECT_EQ(Run("local c = MakeCircle() Keep(c) r = RadiusOf(c) c = nil collectgarbage()"), "");
    EXPECT_FLOAT_EQ(Get<float>("r"), 3.0f);
    ASSERT_TRUE(kept);
    // After the collection the script holds nothing, which leaves `kept` as the sole owner.
    EXPECT_EQ(kept.use_count(), 1);
    EXPECT_EQ(Shape::destroyed, 0);
    EXPECT_EQ(Run("Keep(Square()) collectgarbage()"), "");  // constructed shared: the engine keeps it
    EXPECT_EQ(Shape::destroyed, 1);                         // the circle went when `kept` was replaced
    EXPECT_FLOAT_EQ(kept->Area(), 4.0f);
}

TEST_F(ShapeClasses, ScriptCopiesAreNotSharedPointers) {
    Bind::Module(L).def("Keep", [](const std::shared_ptr<Shape>&) {});
    // A Circle constructed by a script has no shared_ptr behind it that could be shared, so the
    // call is refused with an overload error.
    EXPECT_THAT(Run("Keep(Circle(1))"), HasSubstr("no matching overload of 'Keep' for (Circle)"));
    EXPECT_EQ(Run("Keep(nil)"), "");  // nil is the empty pointer
}

TEST_F(ShapeClasses, FreeFunctionBoundAsMethodAndScriptCopiesAreDestroyed) {
    EXPECT_EQ(Run("local c = Circle(2) c:Scale(1.5) r = c:Radius() c = nil collectgarbage()"), "");
    EXPECT_FLOAT_EQ(Get<float>("r"), 3.0f);
    // A count of one means that a single Circle existed, with no temporary copy on the way into
    // the script.
    EXPECT_EQ(Shape::destroyed, 1);
}

TEST_F(ShapeClasses, MisuseIsAScriptError) {
    Bind::Module(L).def("Find", [](const std::string&) -> Shape* { return nullptr; });
    EXPECT_THAT(Run("Find('x'):Area()"), HasSubstr("attempt to index a nil value"));
    // Called with a dot, the Square takes the place of the object itself, so that argument is
    // checked like the others.
    EXPECT_THAT(Run("local c = Circle(1) c.Radius(Square())"),
                HasSubstr("no matching overload of 'Radius' for (Square)"));
    EXPECT_THAT(Run("Circle('big')"), HasSubstr("no matching overload of 'Circle' for (string); candidates: Circle(number)"));
}

struct Vec {
    float x = 0, y = 0;
    Vec() = default;
    Vec(float a, float b) : x(a), y(b) {}
    float Length2() const { return x * x + y * y; }
    float GetY() const { return y; }
    void SetY(float v) { y = v; }
};

class VecClass : public BindTest {
protected:
    VecClass() {
        // The two constructors differ in argument count. A property given no setter, such as
        // length2, can be read but not written. Names with two leading underscores are Lua's
        // metamethods, which is how the script operators reach these lambdas.
        Bind::Class<Vec>(L, "Vec")
            .constructor<>()
            .constructor<float, float>()
            .def_readwrite("x", &Vec::x)
            .property("y", &Vec::GetY, &Vec::SetY)
            .property("length2", &Vec::Length2)
            .def("__add", [](const Vec& a, const Vec& b) { return Vec(a.x + b.x, a.y + b.y); })
            .def("__sub", [](const Vec& a, const Vec& b) { return Vec(a.x - b.x, a.y - b.y); })
            .def("__mul", [](const Vec& a, float k) { return Vec(a.x * k, a.y * k); })
            .def("__eq", [](const Vec& a, const Vec& b) { return a.x == b.x && a.y == b.y; })
            .def("__tostring", [](const Vec& a) { return "Vec(" + std::to_string(int(a.x)) + ", " + std::to_string(int(a.y)) + ")"; });
    }
};

TEST_F(VecClass, OperatorsMakeNewObjects) {
    EXPECT_EQ(Run(R"(
        local a, b = Vec(1, 2), Vec(3, 4)
        local c = (a + b) * 2 - Vec(1, 1)
        text = tostring(c)
        same = (a == Vec(1, 2)) and not (a == b)
        ax = a.x
    )"), "");
    // (1, 2) + (3, 4) is (4, 6), doubled (8, 12), less (1, 1) is (7, 11).
    EXPECT_EQ(Get<std::string>("text"), "Vec(7, 11)");
    EXPECT_TRUE(Get<bool>("same"));
    EXPECT_FLOAT_EQ(Get<float>("ax"), 1.0f);
}

TEST_F(VecClass, PropertiesReadAndWrite) {
    // 3 and 4 give 9 + 16 = 25. Reading an unknown member yields nil, as with a Lua table, whereas
    // assigning to a read-only property is an error.
    EXPECT_EQ(Run("local v = Vec() v.x = 3 v.y = 4 l = v.length2 missing = v.nothing == nil"), "");
    EXPECT_FLOAT_EQ(Get<float>("l"), 25.0f);
    EXPECT_TRUE(Get<bool>("missing"));
    EXPECT_THAT(Run("local v = Vec() v.length2 = 1"), HasSubstr("no writable property 'length2' in class 'Vec'"));
    // Assigning to a field goes through the same type check as a call, so the error speaks of an
    // overload named after the field.
    EXPECT_THAT(Run("local v = Vec() v.x = 'text'"), HasSubstr("no matching overload of 'x'"));
}

struct Deep {
    int value = 0;
};
struct Inner {
    int value = 0;
    Deep deep;
    Deep& GetDeep() { return deep; }
};
// Inner and its Deep are stored by value inside Outer, so a reference to either is valid only
// while the Outer lives. `alive` shows when that is.
struct Outer {
    Outer() { ++alive; }
    ~Outer() { --alive; }
    Inner inner;
    Inner& GetInner() { return inner; }
    Inner CopyInner() const { return inner; }
    static inline int alive = 0;
};

TEST_F(BindTest, ReturnedReferenceChangesTheObjectAndKeepsItAlive) {
    Bind::Class<Deep>(L, "Deep").def_readwrite("value", &Deep::value);
    Bind::Class<Inner>(L, "Inner").def_readwrite("value", &Inner::value).def("GetDeep", &Inner::GetDeep);
    Bind::Class<Outer>(L, "Outer").constructor<>().def("GetInner", &Outer::GetInner).def("CopyInner", &Outer::CopyInner);
    // GetInner returns a reference, so 7 reaches the object; CopyInner returns a copy, so 99 is
    // lost and `seen` is 7.
    EXPECT_EQ(Run(R"(
        local o = Outer()
        o:GetInner().value = 7
        o:CopyInner().value = 99
        seen = o:GetInner().value
        kept = o:GetInner()
        o = nil
        collectgarbage()
        kept.value = 8   -- the outer object is still alive
        later = kept.value
        local function DeepOfNew() return Outer():GetInner():GetDeep() end
        deep = DeepOfNew()   -- a reference of a reference keeps the outer object too
        collectgarbage()
        deep.value = 9
    )"), "");
    EXPECT_EQ(Get<int>("seen"), 7);
    EXPECT_EQ(Get<int>("later"), 8);
    // One Outer is held through `kept`. The other was a temporary in DeepOfNew and is held through
    // `deep`, by way of the Inner reference it came from.
    EXPECT_EQ(Outer::alive, 2);
    // `deep` holds its Outer through a chain of references. One collection may release just the
    // first link, so a second follows for what that link held.
    EXPECT_EQ(Run("deep = nil kept = nil collectgarbage() collectgarbage()"), "");
    EXPECT_EQ(Outer::alive, 0);
}

TEST_F(BindTest, OverloadsAreToldApartByNumberAndString) {
    Bind::Module(L)
        .def("Describe", [](int) { return std::string("number"); })
        .def("Describe", [](const std::string&) { return std::string("string"); })
        .def("Describe", [](const std::string&, int) { return std::string("string, number"); })
        .def("Describe", [](const Bind::Object&) { return std::string("anything"); })
        .def("OnlyText", [](const std::string& s) { return s; })
        .def("OnlyFlag", [](bool b) { return b; });
    // The Object overload accepts anything, yet the closer match wins: 5 goes to the number, and
    // "5" to the string although it looks like a number. The table is left with the Object
    // overload.
    EXPECT_EQ(Run(R"(
        a = Describe(5) b = Describe("5") c = Describe("x", 1) d = Describe({})
    )"), "");
    EXPECT_EQ(Get<std::string>("a"), "number");
    EXPECT_EQ(Get<std::string>("b"), "string");
    EXPECT_EQ(Get<std::string>("c"), "string, number");
    EXPECT_EQ(Get<std::string>("d"), "anything");
    // Arguments are not converted: a number is no string and nil is no bool. A surplus argument is
    // refused too, where a plain Lua function would drop it.
    EXPECT_THAT(Run("OnlyText(5)"), HasSubstr("no matching overload of 'OnlyText' for (number)"));
    EXPECT_THAT(Run("OnlyFlag(nil)"), HasSubstr("no matching overload of 'OnlyFlag' for (nil)"));
    EXPECT_THAT(Run("OnlyText('a', 'b')"), HasSubstr("no matching overload"));
}

TEST_F(BindTest, ExceptionsBecomeScriptErrorsWithTheirText) {
    Bind::Module(L).def("Fail", [](int code) -> int { throw std::runtime_error("failed with " + std::to_string(code)); });
    EXPECT_EQ(Run("ok, message = pcall(Fail, 3)"), "");
    EXPECT_FALSE(Get<bool>("ok"));
    // The text arrives exactly as thrown, without the position that Lua's own error function adds.
    EXPECT_EQ(Get<std::string>("message"), "failed with 3");
    // The interpreter's own errors pass through bound functions untouched.
    Bind::Module(L).def("CallBack", [](lua_State* state, const Bind::Object& f) {
        f.push(state);
        lua_call(state, 0, 0);
    });
    EXPECT_THAT(Run("CallBack(function() error('from script') end)"), HasSubstr("]:1: from script"));
}

TEST_F(BindTest, GlobalObjectsAndConstants) {
    static Circle circle(5.0f);
    Bind::Class<Shape>(L, "Shape").def("Area", &Shape::Area);
    Bind::Class<Circle, Bind::Bases<Shape>>(L, "Circle").def("Radius", &Circle::Radius);
    // The pointer is bound as a reference to the C++ object, while the number and the text become
    // plain Lua values.
    Bind::Module(L).global("theCircle", &circle).global("MAX_LEVEL", 40).global("NAME", "book");
    EXPECT_EQ(Run("r = theCircle:Radius() m = MAX_LEVEL n = NAME theCircle = nil collectgarbage()"), "");
    EXPECT_FLOAT_EQ(Get<float>("r"), 5.0f);
    EXPECT_EQ(Get<int>("m"), 40);
    EXPECT_EQ(Get<std::string>("n"), "book");
    EXPECT_FLOAT_EQ(circle.radius, 5.0f);  // the engine still owns it
}

TEST_F(BindTest, YieldPolicySuspendsTheCallingCoroutine) {
    // With this policy the return value is what the coroutine yields: Pause(4) hands 8 to the
    // first resume. The 10 given to the second resume becomes the result of Pause inside the
    // script, and 10 + 1 = 11 is returned.
    Bind::Module(L).def("Pause", [](int n) { return n * 2; }, Bind::yield);
    EXPECT_EQ(Run(R"(
        local co = coroutine.create(function(n) local resumedWith = Pause(n) return resumedWith + 1 end)
        ok1, yielded = coroutine.resume(co, 4)
        ok2, returned = coroutine.resume(co, 10)
    )"), "");
    EXPECT_TRUE(Get<bool>("ok1"));
    EXPECT_EQ(Get<int>("yielded"), 8);
    EXPECT_TRUE(Get<bool>("ok2"));
    EXPECT_EQ(Get<int>("returned"), 11);
}

}  // namespace
