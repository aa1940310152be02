/*
 * Runs the tree as two lists held by value: branches read from the settings in Init, and leaves
 * that come and go. Update moves the branch phases, lets the generator add leaves on a timer, then
 * steps the leaves and drops those whose Update returns false. A leaf is a small state machine
 * that reads its own storm flag, so the tree passes its flag to new leaves and tells existing ones
 * when it changes. Draw puts the leaves between two groups of branches.
 */
#include "game/quest/air/QuestAirTree.h"

#include <cmath>

#include "foundation/MathUtils.h"
#include "foundation/Random.h"
#include "foundation/XmlAttributes.h"
#include "foundation/XmlDocument.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/air/AirSettings.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace Quest {

namespace {
constexpr float kPi = 3.1415927f;
const math::Vector3 kZAxis(0.0f, 0.0f, 1.0f);

float R() { return math::RandFraction(); }

// Settings values held to a range every later sum and cast keeps.
constexpr float kLimit = 100000.0f;

float Sane(float v) { return std::isfinite(v) ? ClampFloat(v, -kLimit, kLimit) : 0.0f; }

float ReadF(const TiXmlElement* e, const char* name) { return Sane(Xml::ReadFloat(e, name)); }

// An absent element gives a default point, so a branch without Pos or PosCenter still loads.
IPoint ReadIPoint(const TiXmlElement* e)
{
    return e ? IPoint(Xml::ReadInt(e, "x"), Xml::ReadInt(e, "y")) : IPoint();
}
}  // namespace

Leaf::Leaf(Render::Texture* texture_, float x, float y, float timeScale_, bool storm_)
    : timeScale(timeScale_), position(x, y), texture(texture_), storm(storm_)
{
    targetVelocity.x = 150.0f + R() * 75.0f;
    targetVelocity.y = R() * 40.0f - 20.0f;
    spinTo = R() * 720.0f - 360.0f;
    spinFrom = 0.0f;
    // A random starting phase makes leaves born together change course at different moments.
    phase = R();
    lineOffset = R() * 20.0f - 10.0f;
}

bool Leaf::Update(float dt)
{
    // Everything below runs on scaled time, and phase measures one leg of the flight, which lasts
    // one scaled second.
    const float s = dt * timeScale;
    phase += s;
    if (state == 0) {
        // The slanting height at which rising ends; smaller y is higher here. At x 300 it is 190,
        // plus up to 10 either way for this leaf.
        const float line = 250.0f - 0.2f * position.x + lineOffset;
        if (position.y <= line) {
            state = 1;
            // Forces the next update past 1, so drifting picks its own target at once.
            phase = 1.0f;
        } else {
            if (phase > 1.0f) {
                // A new leg starts from the current velocity, so there is no jerk. The direction
                // flips each time, but legs to the right are at least twice as fast as those to
                // the left, so the leaf works its way right.
                startVelocity = velocity;
                if (math::Sign(targetVelocity.x) > 0.0f)
                    targetVelocity.x = -math::RandomBetween(50.0f, 75.0f);
                else
                    targetVelocity.x = math::RandomBetween(150.0f, 375.0f);
                targetVelocity.y = math::RandomBetween(-20.0f, 20.0f);
                spinFrom = spinTo;
                spinTo = math::RandomBetween(-360.0f, 360.0f);
                phase = 0.0f;
            }
            // Lift is 0 after a touch and takes one scaled second to return; meanwhile the
            // vertical speed goes from falling at 70 to rising at 70.
            if (lift < 1.0f)
                lift += s;
            // The cosine blends startVelocity at phase 0 into targetVelocity at phase 1 with a
            // soft start and end. From 100 to -60, half way gives 20.
            const float c = std::cos(kPi * phase);
            velocity = (targetVelocity + startVelocity) / 2.0f - (targetVelocity - startVelocity) / 2.0f * c;
            position.y -= s * (math::Lerp(-70.0f, 70.0f, lift) + velocity.y);
            position.x += velocity.x * s;
            angle += math::Lerp(spinFrom, spinTo, phase) * s;
        }
    } else if (state == 1) {
        if (phase > 1.0f) {
            startVelocity = velocity;
            targetVelocity.x = math::RandomBetween(37.5f, 75.0f);
            spinFrom = spinTo;
            // Spin follows the horizontal speed: a target of 60 after a start of 100 gives 90
            // degrees a second.
            spinTo = (targetVelocity.x + startVelocity.x) * 360.0f / 640.0f;
            phase = 0.0f;
        }
        if (lift < 1.0f)
            lift += s;
        const float t = ClampFloat01(phase);
        velocity = startVelocity + (targetVelocity - startVelocity) * t;
        position.x += velocity.x * s;
        // With full lift the leaf climbs 0.2 for each unit it moves across, the same slope as the
        // line that ended its rise. After a touch it sinks first.
        position.y -= s * (math::Lerp(-70.0f, 0.0f, lift) + 0.2f * velocity.x);
        angle -= spinTo * s;
    } else if (state == 2) {
        // A spring pulls the leaf towards the whirl's centre, harder the further out it is, so it
        // swings from side to side while the centre itself slides down.
        const math::Vector3 offset(position.x - whirlCentre.x, position.y - whirlCentre.y, 0.0f);
        velocity -= offset * (s * whirlStrength);
        position.x += velocity.x * s;
        // Here a positive velocity.y moves the leaf down; in the rising state it moves it up.
        position.y += velocity.y * s;
        angle += 360.0f * s;
        whirlCentre.y += 50.0f * s;
        if (!storm) {
            // Per update: the whirl dies away frame by frame.
            velocity *= 0.95f;
            whirlStrength *= 0.95f;
            // The leaf is let go once it is slower than a third of its last target speed: with a
            // target of 180, below 60. It then rises again from the velocity it has left.
            if (targetVelocity.Length() / 3.0f > velocity.Length()) {
                startVelocity = velocity;
                phase = math::RandomBetween(0.0f, 0.5f);
                state = 0;
            }
        }
    }
    // A caught leaf is kept wherever it swings; the exit test is not for it.
    if (state == 2)
        return true;
    if (storm && position.x > 500.0f && position.x < 800.0f && position.y > 300.0f) {
        phase = 0.0f;
        // The centre takes the leaf's own height, so the first pull is purely sideways.
        whirlCentre = FPoint(652.0f, position.y);
        state = 2;
        whirlStrength = math::RandomBetween(30.0f, 70.0f);
        return true;
    }
    // Only the right side is tested, with 170 to spare for the picture: on a target 800 wide the
    // leaf goes at 970.
    return static_cast<float>(Render::device->GetTargetWidth() + 170) > position.x;
}

void Leaf::Draw()
{
    if (!texture)
        return;
    const IRect rect = texture->GetAllocatedRect();
    const float w = static_cast<float>(rect.width), h = static_cast<float>(rect.height);
    Render::device->PushMatrix();
    // Placed so that the leaf turns about the middle of its unscaled rectangle, while position
    // stays its upper left corner.
    Render::device->Translate(math::Vector3(position.x + w * 0.5f, position.y + h * 0.5f, 0.0f));
    Render::device->Rotate(kZAxis, angle);
    Render::device->Translate(math::Vector3(-w * 0.5f, -h * 0.5f, 0.0f));
    Render::device->ScaleUniform(0.7f);
    texture->Draw(IPoint(0, 0));
    Render::device->PopMatrix();
}

bool Leaf::Touch(const IPoint& point)
{
    // A leaf flung far off (the whirl's spring over a long frame) touches nothing.
    if (!texture || !(std::fabs(position.x) < 1.0e6f && std::fabs(position.y) < 1.0e6f))
        return false;
    // The test above also turns away NaN, since its comparisons are then false, so this conversion
    // gets values that fit an int.
    const IPoint at = position.ToIPoint();
    const IRect rect = texture->GetAllocatedRect();
    // The touch area is the full rectangle, neither turned nor shrunk by the 0.7 used for drawing.
    if (!IRect(at.x, at.y, rect.width, rect.height).ContainsInclusive(point))
        return false;
    lift = 0.0f;
    return true;
}

void AirTreeBranch::Draw() const
{
    if (!texture)
        return;
    // A second sine at another rate scales the swing, so the sway grows, dies and reverses
    // unevenly but stays within amp of baseAngle.
    const float k = std::sin(2.2f * phase + 4.0f);
    const float a = std::sin(phase) * amp * k + baseAngle;
    const float ox = std::sin(3.0f * phase) * dx;
    const float oy = std::cos(2.4f * phase) * dy;
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
    // The pivot goes to its place on the screen and the picture is drawn back by the same amount.
    // At rest its corner falls on pos, and a turn leaves the pivot point still.
    Render::device->Translate(math::Vector3(static_cast<float>(pos.x) + static_cast<float>(pivot.x) + ox,
                                            static_cast<float>(pos.y) + static_cast<float>(pivot.y) + oy, 0.0f));
    Render::device->Rotate(kZAxis, a);
    texture->Draw(IPoint(-pivot.x, -pivot.y));
    Render::device->PopMatrix();
}

QuestAirTree::QuestAirTree(QuestItemDescriptor* descriptor) : QuestItemMessage(descriptor) {}

void QuestAirTree::Init()
{
    auto document = LoadAirSettings();
    const TiXmlElement* root = document ? document->RootElement() : nullptr;
    const TiXmlElement* objects = root ? root->FirstChildElement("Objects") : nullptr;
    const TiXmlElement* object = objects ? objects->FirstChildElement("Object") : nullptr;
    // The generator is taken from the first Object, whatever its type; the loop below starts again
    // at that same element.
    const TiXmlElement* generator = object ? object->FirstChildElement("LeafGenerator") : nullptr;
    timeScaleGen = Xml::ReadFloatOr(generator, "timeScaleGen", 1.0f);
    timeScaleLeaf = Xml::ReadFloatOr(generator, "timeScaleLeaf", 1.0f);
    widthGen = Sane(Xml::ReadFloatOr(generator, "widthGen", 0.0f));
    heightGen = Sane(Xml::ReadFloatOr(generator, "heightGen", 0.0f));
    storm = false;
    for (; object; object = object->NextSiblingElement("Object")) {
        if (Xml::ReadString(object, "type") != "Tree")
            continue;
        treeX = ReadF(object, "x");
        treeY = ReadF(object, "y");
        treeZ = ReadF(object, "z");
        // Calling Init again does not double the branches, and of several trees in the settings
        // the last one stays.
        branches.clear();
        for (const TiXmlElement* b = object->FirstChildElement("Branch"); b; b = b->NextSiblingElement("Branch")) {
            AirTreeBranch branch;
            // Different phases keep the branches from swaying in step.
            branch.phase = math::RandomBetween(0.0f, 3.0f);
            branch.texture = Core::resourceManager.GetTexture(Xml::ReadString(b, "texture"));
            branch.amp = ReadF(b, "amp");
            branch.timeScale = ReadF(b, "timeScale");
            branch.dx = ReadF(b, "dx");
            branch.dy = ReadF(b, "dy");
            const TiXmlElement* pos = b->FirstChildElement("Pos");
            branch.pos = ReadIPoint(pos);
            branch.z = Xml::ReadFloatOr(pos, "z", 0.0f);
            branch.pivot = ReadIPoint(b->FirstChildElement("PosCenter"));
            branches.push_back(branch);
        }
    }
}

void QuestAirTree::Update(float dt)
{
    for (AirTreeBranch& branch : branches)
        branch.phase += dt * branch.timeScale;
    generatorTime += dt * timeScaleGen;
    if (generatorTime >= 1.0f) {
        // One or two leaves share a single spot and part through their random velocities.
        const int n = 1 + static_cast<int>(2.0f * R());
        // The offset is cut to whole units: a width of 120.7 and a draw of 0.5 give 250 + 60 =
        // 310.
        const int x = 250 + static_cast<int>(R() * static_cast<float>(static_cast<int>(widthGen)));
        const int y = 540 + static_cast<int>(R() * static_cast<float>(static_cast<int>(heightGen)));
        // A long storm keeps every caught leaf: the generator stops at the limit.
        for (int i = 0; i < n && leaves.size() < Leaf::kGeneratorLimit; ++i)
            SpawnLeaf(IPoint(x, y));
        // Needed even though SpawnLeaf resets the timer, because at the limit no leaf is made. The
        // remainder is dropped, so a long frame gives one burst, not several.
        generatorTime = 0.0f;
    }
    // Kept leaves move forward over dropped ones in their old order, so the drawing order holds.
    // If the second of three goes, the third is copied to slot 1, kept ends at 2 and the tail is
    // erased.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < leaves.size(); ++i) {
        if (!leaves[i].Update(dt))
            continue;
        if (kept != i)
            leaves[kept] = leaves[i];
        ++kept;
    }
    leaves.erase(leaves.begin() + static_cast<std::ptrdiff_t>(kept), leaves.end());
}

// The limit is applied by the generator, not here, so storm and click leaves can exceed it. Any
// spawn also restarts the generator's wait.
void QuestAirTree::SpawnLeaf(const IPoint& point)
{
    const int k = 1 + static_cast<int>(4.0f * R());
    Render::Texture* texture = Core::resourceManager.GetTexture("Leaf" + std::to_string(k));
    leaves.emplace_back(texture, static_cast<float>(point.x), static_cast<float>(point.y), timeScaleLeaf, storm);
    generatorTime = 0.0f;
}

void QuestAirTree::Draw()
{
    if (Render::Texture* texture = descriptor->GetTexture())
        texture->DrawAtFloat(FPoint(treeX, treeY));
    // Branches at or beyond the tree's z go behind the leaves, those with a smaller z in front;
    // the equal case belongs to this pass alone.
    for (const AirTreeBranch& branch : branches)
        if (branch.z >= treeZ)
            branch.Draw();
    for (Leaf& leaf : leaves)
        leaf.Draw();
    for (const AirTreeBranch& branch : branches)
        if (branch.z < treeZ)
            branch.Draw();
}

void QuestAirTree::MouseMove(const IPoint& point)
{
    for (Leaf& leaf : leaves)
        leaf.Touch(point);
}

bool QuestAirTree::MouseDown(const IPoint& point)
{
    // The point is tested against the branch at rest, without its sway.
    for (const AirTreeBranch& branch : branches)
        if (branch.clickable && branch.texture &&
            branch.texture->HitTestPoint(IPoint(point.x - branch.pos.x, point.y - branch.pos.y)))
            SpawnLeaf(point);
    return true;
}

void QuestAirTree::AcceptMessage(std::string text)
{
    if (text == "StartStorm") {
        // Set before SpawnLeaf, which copies the flag into the new leaf.
        storm = true;
        const int dx = static_cast<int>(R() * 100.0f) - 50;
        const int dy = static_cast<int>(R() * 40.0f) - 20;
        SpawnLeaf(IPoint(260 + dx, 570 + dy));
        for (Leaf& leaf : leaves)
            leaf.StormOn();
    } else if (text == "StopStorm") {
        // Leaves already in the whirl are not freed here; their own updates now slow them until
        // they are let go.
        storm = false;
        for (Leaf& leaf : leaves)
            leaf.StormOff();
    }
}

}  // namespace Quest
