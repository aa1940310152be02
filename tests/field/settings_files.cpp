// The field's settings files: outline situations, energy and start tunings,
// chip colours, the panel's bonus slots and the styles.

#include "field_support.h"

#include "game/field/ChipColors.h"
#include "game/field/FieldSettings.h"
#include "game/field/FieldStyles.h"
#include "game/field/GamePanel.h"
#include "gui/Widget.h"

namespace {

using fieldtest::FolderTest;

// Feeds small XML texts to the loaders of the field's settings and compares what they store and
// what they log. A test writes its files first, loads them, then reads the loaded object, because
// a loader sees just what is on disk when it is called. The code parser needs no file and is
// called directly. Log counts matter as much as the values: they tell an entry that was refused
// from one that was taken with default contents.
class SettingsFiles : public FolderTest {};

TEST_F(SettingsFiles, ACodeGivesBitsOfGivenPlacesAndOfOnes)
{
    // The last character stands for bit 0. A 0 or 1 sets its bit in the mask, a 1 also sets it in
    // the value, and other characters leave both clear. So "1?0" gives mask 101 = 5 and value 100
    // = 4, and seven zeros give mask 127 with value 0.
    struct Case {
        const char* code;
        int mask;
        int value;
    };
    for (const Case& c : {Case{"1?0", 5, 4}, Case{"", 0, 0}, Case{"11111111", 255, 255}, Case{"?*x1", 1, 1},
                          Case{"0000000", 127, 0}}) {
        // Both start at -1, so that a parser which leaves its outputs unwritten for the empty code
        // fails instead of passing on leftover zeros.
        int mask = -1, value = -1;
        ScopeSituations::ParseCode(c.code, mask, value);
        EXPECT_EQ(mask, c.mask) << c.code;
        EXPECT_EQ(value, c.value) << c.code;
    }
}

// Situations are found by the value of their code, not by its mask, which is why two differently
// spelled codes can meet in one entry.
TEST_F(SettingsFiles, ScopeSituationsAndARepeatedCode)
{
    // "1?0" and "1x0" both parse to value 4 with mask 5, so the second situation falls on the
    // entry of the first. The third code has nine characters, the fourth situation lacks its
    // turns, and the last one mixes an element without an id with a good one.
    Write("scope.xml", R"(<Scope>
  <Situation code="1?0" possibleRotates="1010"><Element id="3"/><Element id="7"/></Situation>
  <Situation code="1x0" possibleRotates="01"><Element id="9"/></Situation>
  <Situation code="123456789" possibleRotates="1111"><Element id="1"/></Situation>
  <Situation code="11"><Element id="1"/></Situation>
  <Situation code="01" possibleRotates="1111"><Element/><Element id="2"/></Situation>
</Scope>)");
    // An empty root is enough for Load to succeed: no single setting is required.
    Write("FieldSettings.xml", "<Settings/>");
    FieldSettings settings;
    ASSERT_TRUE(settings.Load());
    const ScopeSituations& scope = settings.scopeSituations;
    // The repeat overwrites mask and turns and appends its elements.
    EXPECT_EQ(LogCount("Повторяющиеся случаи в scope.xml, mask1 = 4, mask01 = 5"), 1);
    EXPECT_EQ(scope[4].mask, 5);
    // Elements keep the file's order across the repeat: 3 and 7 from the first situation, then 9.
    EXPECT_EQ(scope[4].elements, (std::vector<int>{3, 7, 9}));
    // The repeat gives just two characters, "01". Turn 1 is allowed, the turns without a character
    // are not, and turn 2 of the earlier "1010" does not survive.
    EXPECT_EQ(scope[4].rotations, (std::array<bool, 4>{false, true, false, false}));
    // Too long a code, and a situation without its turns, are skipped.
    EXPECT_EQ(scope[255].elements.size(), 0u);
    // Code "11" would have value 3, so this entry stays empty when the situation is refused.
    EXPECT_EQ(scope[3].elements.size(), 0u);
    EXPECT_EQ(LogCount("longer than 8 characters"), 1);
    EXPECT_EQ(LogCount("\"possibleRotates\""), 1);
    // An element without its id is skipped.
    EXPECT_EQ(scope[1].elements, (std::vector<int>{2}));
    // The set holds the values of the accepted codes. Value 4 appears once despite the repeat, and
    // the two refused situations leave no trace.
    EXPECT_EQ(scope.Seen(), (std::set<int>{4, 1}));
}

TEST_F(SettingsFiles, WithoutScopeTheSettingsFileIsNotRead)
{
    // The value 3 differs from the default 10, so reading this file by mistake would show in the
    // checks below.
    Write("FieldSettings.xml", R"(<Settings><EnergyMinLevel value="3"/></Settings>)");
    FieldSettings settings;
    EXPECT_FALSE(settings.Load());
    EXPECT_FLOAT_EQ(settings.energyMinLevel, 10.0f);
    EXPECT_FLOAT_EQ(settings.startSettings.time_scale, 0.15f);

    // A scope file that does not parse is as good as none.
    Write("scope.xml", "<Scope><Situation code=");
    // The same object is loaded again, so this also shows that a second failed load leaves the
    // defaults alone.
    EXPECT_FALSE(settings.Load());
    EXPECT_FLOAT_EQ(settings.energyMinLevel, 10.0f);
    EXPECT_EQ(LogCount("scope.xml does not parse"), 1);
}

TEST_F(SettingsFiles, EnergyColoursAndStartSettings)
{
    Write("scope.xml", "<Scope/>");
    // Element 1 comes twice, element 4 is one past the last index, and the last set names no
    // element. The two bad ones have to be reported separately.
    Write("FieldSettings.xml", R"(<Settings>
  <EnergyMinLevel value="12.5"/>
  <EnergyColorSets>
    <EnergyColorSet element="1"><Min r="1" g="2" b="3"/><ShaderBack r="9" g="9" b="9" a="10"/></EnergyColorSet>
    <EnergyColorSet element="1"><Min r="4" g="5" b="6" a="7"/></EnergyColorSet>
    <EnergyColorSet element="4"><Min r="0" g="0" b="0"/></EnergyColorSet>
    <EnergyColorSet><Min r="0" g="0" b="0"/></EnergyColorSet>
  </EnergyColorSets>
  <StartLevelSettings map_lifetime="2.5" min_magnifier="0.75" squares_alpha_time_scale="3"/>
</Settings>)");
    FieldSettings settings;
    ASSERT_TRUE(settings.Load());
    EXPECT_FLOAT_EQ(settings.energyMinLevel, 12.5f);
    // The later set of an element wins; colours it leaves out stay.
    EXPECT_EQ(settings.energyColorSets[1][EnergyMin], Color(4, 5, 6, 7));
    EXPECT_EQ(settings.energyColorSets[1][EnergyShaderBack], Color(9, 9, 9, 10));
    // Neither set of element 1 gives this colour, so it keeps the default.
    EXPECT_EQ(settings.energyColorSets[1][EnergyMax], Color());
    EXPECT_EQ(settings.energyColorSets[0][EnergyMin], Color());
    EXPECT_EQ(LogCount("lies outside 0..3"), 1);
    EXPECT_EQ(LogCount("has no \"element\""), 1);
    // Without "time_scale" the start setting is 0, not its default.
    const StartLevelSettings& start = settings.startSettings;
    EXPECT_FLOAT_EQ(start.time_scale, 0.0f);
    EXPECT_FLOAT_EQ(start.map_lifetime, 2.5f);
    EXPECT_FLOAT_EQ(start.min_magnifier, 0.75f);
    EXPECT_FLOAT_EQ(start.squares_alpha_time_scale, 3.0f);
    // This attribute is missing as well and reads as 0.
    EXPECT_FLOAT_EQ(start.map_blurring_alpha, 0.0f);
}

TEST_F(SettingsFiles, ChipColoursByNumber)
{
    // The numbers 0 and 63 are the ends of the range, with 64 and -1 just outside it. A channel
    // that is present but not a number reads as 0 and the chip is kept, while a missing channel
    // drops the whole chip. Alpha may be left out and is then 255.
    Write("ChipColors.xml", R"(<Chips>
  <Chip n="0" r="10" g="20" b="30"/>
  <Chip n="63" r="x" g="1" b="2"/>
  <Chip n="64" r="1" g="1" b="1"/>
  <Chip n="-1" r="1" g="1" b="1"/>
  <Chip n="5" r="1" g="1"/>
</Chips>)");
    ChipColors colors;
    colors.Load();
    EXPECT_EQ(colors[0], Color(10, 20, 30, 255));
    EXPECT_EQ(colors[63], Color(0, 1, 2, 255));
    EXPECT_EQ(colors[5], Color());
    EXPECT_EQ(LogCount("lies outside 0..63"), 2);
    EXPECT_EQ(LogCount("\"Chip\" of line 6 skipped"), 1);

    // A missing file sets nothing and shows no box.
    ChipColors none;
    none.Load("Missing.xml");
    EXPECT_EQ(none[0], Color());
}

TEST_F(SettingsFiles, PanelSlotsTakeTwiceThePlayAreaOffset)
{
    // The three entries cover a full position, one without y, and a bonus with no position at all.
    Write("GamePanel.xml", R"(<Panel><Bonuses>
  <Bonus><Position x="100" y="20"/></Bonus>
  <Bonus><Position x="200"/></Bonus>
  <Bonus/>
</Bonuses></Panel>)");
    GamePanel panel;
    panel.Load(IPoint(316, 0));
    const auto& slots = panel.Slots();
    // The offset given to Load is added to the file's position: 100 + 316 = 416. In the next slot
    // the missing y counts as 0.
    EXPECT_EQ(slots[0].position, IPoint(416, 20));
    EXPECT_EQ(slots[1].position, IPoint(516, 0));
    // Without a position the slot stays at the origin, and the offset is not added either.
    EXPECT_EQ(slots[2].position, IPoint(0, 0));
    // The file describes three bonuses, but the fourth slot also has its index, its charge and a
    // phase in [0, 1).
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(slots[i].index, i);
        EXPECT_EQ(slots[i].charge, 5);
        EXPECT_GE(slots[i].phase, 0.0f);
        EXPECT_LT(slots[i].phase, 1.0f);
    }
    EXPECT_EQ(LogCount("has no \"Position\""), 1);

    // A place past int is a layout's far edge, the offset added without overflow.
    Write("GamePanel.xml", R"(<Panel><Bonuses>
  <Bonus><Position x="24444444444444444444480" y="-2147483648"/></Bonus>
</Bonuses></Panel>)");
    panel.Load(IPoint(316, 0));
    // The limit is applied to the file's number before the offset is added, so x ends 316 beyond
    // the limit. The sum stays within int because the clamping comes first.
    EXPECT_EQ(panel.Slots()[0].position, IPoint(GUI::Widget::kLayoutLimit + 316, -GUI::Widget::kLayoutLimit));
}

TEST_F(SettingsFiles, StylesAndTheirFiles)
{
    std::string list = "<Styles>";
    for (const char* name : {"Plain", "WaterNeptune"})
        list += std::string("<Style name=\"") + name + "\"/>";
    Write("FieldStyles.xml", list + "<Style/></Styles>");
    // A style's own file is found through its name. The textures cover a colour without alpha, an
    // alpha without a colour, an id that is not known and a texture without a name.
    Write("textures/fields/styles/WaterNeptune/style.xml", R"(<Style>
  <Textures>
    <Texture id="strata" name="StrataWater" r="10" g="20" b="30"/>
    <Texture id="bg_empty" name="EmptyWater" a="40"/>
    <Texture id="unknown" name="Other"/>
    <Texture id="transh"/>
  </Textures>
  <Background>
    <Gradient><Color1 r="1" g="2" b="3"/><Color0 r="4" g="5" b="6" a="7"/></Gradient>
    <RyushkaDepthColor r="50" g="60" b="70"/>
  </Background>
</Style>)");
    FieldStyles styles;
    styles.Load();
    // Fewer styles than the game has give as many as there are.
    EXPECT_EQ(styles.All().size(), 2u);
    EXPECT_EQ(LogCount("holds 3 styles instead of 16"), 1);
    EXPECT_EQ(LogCount("\"Style\" of line 1 skipped"), 1);
    const FieldStyle* water = styles.Find("WaterNeptune");
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->textures[StyleStrata], "StrataWater");
    EXPECT_EQ(water->colors[StyleStrata], Color(10, 20, 30, 255));
    EXPECT_EQ(water->textures[StyleBgEmpty], "EmptyWater");
    // The channels left out are 255, so an alpha alone gives white at that alpha.
    EXPECT_EQ(water->colors[StyleBgEmpty], Color(255, 255, 255, 40));
    EXPECT_EQ(water->textures[StyleTransh], "");
    // Color1 stands before Color0 in the file, so the colours must be told apart by their tags and
    // not by their order.
    EXPECT_EQ(water->color1, Color(1, 2, 3, 255));
    EXPECT_EQ(water->color0, Color(4, 5, 6, 7));
    EXPECT_EQ(water->ryushkaDepthColor, Color(50, 60, 70, 255));
    // A style without its file keeps empty names and white.
    const FieldStyle* plain = styles.Find("Plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->textures[StyleBgTop], "");
    EXPECT_EQ(plain->color1, Color());
    // The level tables' style numbers follow the file's order; a nameless entry keeps its number.
    EXPECT_EQ(styles.NameAt(0), "Plain");
    EXPECT_EQ(styles.NameAt(1), "WaterNeptune");
    EXPECT_EQ(styles.NameAt(2), "");
    EXPECT_EQ(styles.NameAt(-1), "");

    std::string many = "<Styles>";
    // Eighteen entries are two more than the game takes. S0 to S15 stay, and S16 can be reached
    // neither by name nor by number.
    for (int i = 0; i < 18; ++i)
        many += "<Style name=\"S" + std::to_string(i) + "\"/>";
    Write("Many.xml", many + "</Styles>");
    FieldStyles more;
    more.Load("Many.xml");
    EXPECT_EQ(more.All().size(), 16u);
    EXPECT_EQ(more.Find("S16"), nullptr);
    EXPECT_EQ(more.NameAt(15), "S15");
    EXPECT_EQ(more.NameAt(16), "");
}

}  // namespace
