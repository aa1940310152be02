/*
 * Checks the factories that build objects from registered names, one from XML elements and one
 * from a name plus a VariableSet, along with the tables that fix the registration order. Small
 * Shape and Task classes stand for real products and record what their constructors received. The
 * XML tests go through CreateFrom, which parses a string and hands its root element to the
 * factory. The fixture opens a fresh log for each test, so a test can also check what was logged
 * or that nothing was.
 */
#include "app/TypeRegistration.h"

#include "foundation/Log.h"
#include "foundation/VariableSet.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

namespace {

struct Shape
{
    // Products are owned through a pointer to the base, so deleting them needs a virtual
    // destructor.
    virtual ~Shape() = default;
    virtual std::string Kind() const = 0;
    std::string name;
};

struct Square : Shape
{
    // QueryIntAttribute leaves its target alone when the attribute is absent, so side must start
    // at 0: side="7" gives 7 and a bare tag gives 0.
    Square(const std::string& n, TiXmlElement* element) : side(0)
    {
        name = n;
        element->QueryIntAttribute("side", &side);
    }
    std::string Kind() const override { return "square"; }
    int side;
};

struct Circle : Shape
{
    // The element is not used, but the factory passes a name and an element to each type it makes,
    // so the parameter has to be there.
    Circle(const std::string& n, TiXmlElement*) { name = n; }
    std::string Kind() const override { return "circle"; }
};

using ShapeFactory = XmlObjectFactory<Shape, std::string>;

struct Task
{
    virtual ~Task() = default;
};

struct FadeTask : Task
{
    // Reads one variable and writes another, which lets a test see that the set arrived by
    // reference and not as a copy.
    explicit FadeTask(VariableSet& variables) : layer(variables.getString("Layer")) { variables.setBool("seen", true); }
    std::string layer;
};

using TaskFactory = VarlistObjectFactory<Task, std::string>;

// The document dies on return, so a product must copy what it needs and not keep the element. Text
// without a root element passes null to Create, which answers null.
std::unique_ptr<Shape> CreateFrom(const ShapeFactory& factory, const char* xml)
{
    TiXmlDocument doc;
    doc.Parse(xml);
    return factory.Create(doc.RootElement());
}

class FactoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.Made());
        Log::Instance().Open(dir_ / "log.htm", true);
        // Measured after opening, so whatever the log writes at its start is not taken for output
        // of the test.
        logSizeAtStart_ = LogText().size();
    }
    void TearDown() override
    {
        Log::Instance().Close();
    }
    std::string LogText() const
    {
        // The log is still open while this reads the file, so it sees only what has already been
        // flushed.
        std::ifstream in(dir_ / "log.htm");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Relies on the log only growing during a test; substr throws if the start lies beyond the
    // end.
    std::string NewLogText() const { return LogText().substr(logSizeAtStart_); }

    testsupport::TempFolder dir_{"vantorel-factory-"};
    std::size_t logSizeAtStart_ = 0;
};

}  // namespace

TEST_F(FactoryTest, CreatesByTagWithTheNameAttribute)
{
    ShapeFactory factory;
    ASSERT_TRUE(factory.Register<Square>("Button"));
    ASSERT_TRUE(factory.Register<Circle>("OldButton"));

    const auto named = CreateFrom(factory, "<Button name=\"ok\" side=\"7\"/>");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->Kind(), "square");
    EXPECT_EQ(named->name, "ok");
    // The Kind check above has shown that this is a Square, so the unchecked cast is valid.
    EXPECT_EQ(static_cast<Square&>(*named).side, 7);

    const auto unnamed = CreateFrom(factory, "<Button/>");
    ASSERT_NE(unnamed, nullptr);
    // A missing name attribute yields an empty name, not a failed creation.
    EXPECT_EQ(unnamed->name, "");

    EXPECT_EQ(CreateFrom(factory, "<OldButton name=\"c\"/>")->Kind(), "circle");
}

TEST_F(FactoryTest, UnknownTagGivesNullAndLogsNothing)
{
    ShapeFactory factory;
    factory.Register<Square>("Button");
    // Tags are matched by exact case, so "button" does not find "Button".
    EXPECT_EQ(CreateFrom(factory, "<button name=\"lower case\"/>"), nullptr);
    EXPECT_EQ(CreateFrom(factory, "<Unknown/>"), nullptr);
    EXPECT_EQ(factory.Create(nullptr), nullptr);
    EXPECT_EQ(NewLogText(), "");
}

TEST_F(FactoryTest, DuplicateRegistrationKeepsTheFirstCreator)
{
    ShapeFactory factory;
    EXPECT_TRUE(factory.Register<Square>("Button"));
    // The refused call must leave the first entry in place, which the kind of the created object
    // confirms.
    EXPECT_FALSE(factory.Register<Circle>("Button"));
    EXPECT_EQ(CreateFrom(factory, "<Button/>")->Kind(), "square");
}

TEST_F(FactoryTest, RegistersOfferedTypesOnlyAndLogsUnlistedOffers)
{
    ShapeFactory factory;
    const Core::TypeOffers<ShapeFactory> offers = {
        {"Text", &ShapeFactory::Make<Square>},
        {"Button", &ShapeFactory::Make<Circle>},
        {"NotInTheTable", &ShapeFactory::Make<Circle>},
    };
    // A type needs both a place in the table and an offer. "Panel" has no offer and is passed
    // over; "NotInTheTable" has an offer but no place, so it is logged and not registered.
    Core::RegisterInOrder(factory, Core::kEngineWidgetTypes, offers);

    EXPECT_TRUE(factory.IsRegistered("Text"));
    EXPECT_TRUE(factory.IsRegistered("Button"));
    EXPECT_FALSE(factory.IsRegistered("Panel"));
    EXPECT_FALSE(factory.IsRegistered("NotInTheTable"));
    EXPECT_NE(NewLogText().find("Type is not in the registration order: NotInTheTable"), std::string::npos);
}

TEST_F(FactoryTest, ControllersAreBuiltFromTheVariableSet)
{
    TaskFactory factory;
    EXPECT_TRUE(factory.Register<FadeTask>("Fader"));
    EXPECT_FALSE(factory.Register<FadeTask>("Fader"));

    VariableSet variables;
    variables.setString("Layer", "MainMenu");
    const auto task = factory.Create("Fader", variables);
    ASSERT_NE(task, nullptr);
    // The reference form of dynamic_cast throws if the object is of another type, so a wrong
    // product fails the test.
    EXPECT_EQ(dynamic_cast<FadeTask&>(*task).layer, "MainMenu");
    EXPECT_TRUE(variables.getBool("seen")) << "the creator gets the caller's set";

    EXPECT_EQ(factory.Create("fader", variables), nullptr);
    EXPECT_EQ(NewLogText(), "");
}

TEST(TypeOrder, TablesHoldEveryTypeOnce)
{
    EXPECT_EQ(Core::kEngineWidgetTypes.size(), 16u);
    EXPECT_EQ(Core::kGameControllerTypes.size(), 6u);
    EXPECT_EQ(Core::kGameWidgetTypes.size(), 53u);
    EXPECT_EQ(Core::kEngineWidgetTypes.front(), "Button");
    EXPECT_EQ(Core::kGameWidgetTypes.back(), "FloatImageWidget");

    std::set<std::string> widgetNames(Core::kEngineWidgetTypes.begin(), Core::kEngineWidgetTypes.end());
    widgetNames.insert(Core::kGameWidgetTypes.begin(), Core::kGameWidgetTypes.end());
    // A set drops repeats, so 16 + 53 = 69 names remain only if no name occurs twice, within
    // either table or across both.
    EXPECT_EQ(widgetNames.size(), 16u + 53u) << "a game widget name repeats an engine name";
}
