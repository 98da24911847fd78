// A race car's engine, skid and boost sounds and a rocket's sounds on the null backend, on a
// real car model with the game's clips and mixer; the car's physics state is written by the test.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "core/RaceParticipant.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"
#include "frontend/audio/BoostAudio.h"
#include "frontend/audio/CarSoundRouting.h"
#include "frontend/audio/DriftingAudioGenerator.h"
#include "frontend/audio/EngineAudio.h"
#include "frontend/audio/MissileAudio.h"
#include "support/StagedCarFixture.h"
#include "vehicles/VehicleSpawner.h"

namespace {

using Purpose = RaceParticipant::Purpose;

// Attaches the game's sound components to a staged car or a rocket, runs frames on a silent audio
// backend and reads pitch, volume and play state back from the sources. The tests write the car's
// physics state directly, so no driving is needed to reach a speed or a drift. Log lines above
// Info level are collected, which lets tests check that a problem is reported once and not in each
// frame. The engine mix is also tested on its own as a plain function, as is the choice of mixer
// group.
std::filesystem::path gameAssets() {
    // Goes up two directories from the fixtures folder: /a/tests/fixtures would give /a/assets.
    return std::filesystem::path(TILTRALLY_TEST_FIXTURES).parent_path().parent_path() / "assets";
}

class CarSoundsTest : public testsupport::StagedCarFixture {
protected:
    CarSoundsTest() : StagedCarFixture(gameAssets(), "compact_rally_car") {
        // The mixer cache is shared beyond one test, so it is emptied here and again in the
        // destructor to keep groups and levels from leaking between tests.
        engine::AudioMixer::clearCache();
        audio_ = std::make_unique<engine::AudioSystem>(std::make_unique<engine::NullAudioBackend>());
        engine().addSystem(*audio_);
        engine().createObject("Listener").addComponent<engine::AudioListener>();
        // Installed last, so messages from the setup above are not counted as problems of the
        // test.
        engine::Log::setCapture([this](engine::LogLevel level, const std::string& text) {
            if (level != engine::LogLevel::Info) problems_.push_back(text);
        });
    }
    ~CarSoundsTest() override {
        // The callback holds this fixture's pointer, so it goes first, before problems_ is
        // destroyed.
        engine::Log::setCapture({});
        // The sources stay with the engine and outlive the sound system, which lets go of them.
        engine().removeSystem(*audio_);
        // Destroyed after its removal from the engine, which was given a reference to it and would
        // otherwise keep one to a dead system.
        audio_.reset();
        engine::AudioMixer::clearCache();
    }

    // A set-up car with its three sounds, after their first frame.
    testsupport::StagedCar& soundingCar(Purpose purpose = Purpose::PLAYER_SINGLE,
                                        VehicleDatabase::AvailableVehicles model =
                                            VehicleDatabase::AvailableVehicles::CompactRallyCar) {
        testsupport::StagedCar& car = stagedCar(glm::vec3(0.0f), 0.0f, model);
        VehicleSpawner::AddCarSounds(car.object(), car, purpose);
        // One frame lets the new components start, so callers may read their sources at once.
        frames(1);
        return car;
    }
    static EngineAudio& engineSound(testsupport::StagedCar& car) { return *car.object().getComponent<EngineAudio>(); }
    size_t problemsContaining(const std::string& text) const {
        size_t n = 0;
        // Counts lines and not occurrences: a line that contains the text twice adds one.
        for (const auto& line : problems_) n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }

    std::unique_ptr<engine::AudioSystem> audio_;
    std::vector<std::string> problems_;
};

// Checks the mix as a pure function of settings, speed and top speed, without a car or an audio
// system. Unusable top speeds and a NaN velocity must fall back to the standing mix, so that no
// NaN or infinity reaches a source.
TEST(EngineAudioMix, FollowsTheNormalisedSpeed) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    EngineAndDriftSoundSettings a;  // the record's defaults: pitch 1..6, hand-over 0.2..0.8
    EngineAndDriftSoundSettings doubled;
    doubled.pitchMultiplier = 2.0f;
    struct Case {
        const char* what;
        // A reference, so the settings objects must outlive the table; both are locals declared
        // before it.
        const EngineAndDriftSoundSettings& settings;
        float velocity, top;
        float s, lowPitch, highPitch, lowVolume, highVolume;
        bool overspeed;
    };
    // At half speed s is 0.5, so the low pitch is 1 + 0.5 * (6 - 1) = 3.5 and the high one a
    // quarter of it. The hand-over is (0.5 - 0.2) / (0.8 - 0.2) = 0.5 of the way, and 0.75 for
    // both volumes fits 1 - 0.5 * 0.5. At 48 of 40, s stays 1.2 while the pitch stops at 6; at 60
    // of 40 the ratio of 1.5 is over the limit, so s becomes 1 and the overspeed flag is set.
    const Case cases[] = {
        {"standing", a, 0.0f, 40.0f, 0.0f, 1.0f, 0.25f, 1.0f, 0.0f, false},
        {"standing, pitch multiplier 2", doubled, 0.0f, 40.0f, 0.0f, 2.0f, 0.5f, 1.0f, 0.0f, false},
        {"half speed", a, 20.0f, 40.0f, 0.5f, 3.5f, 0.875f, 0.75f, 0.75f, false},
        {"half speed backwards", a, -20.0f, 40.0f, 0.5f, 3.5f, 0.875f, 0.75f, 0.75f, false},
        {"top speed", a, 40.0f, 40.0f, 1.0f, 6.0f, 1.5f, 0.0f, 1.0f, false},
        {"1.2 x top speed still counts", a, 48.0f, 40.0f, 1.2f, 6.0f, 1.5f, 0.0f, 1.0f, false},
        {"above 1.2 x top speed", a, 60.0f, 40.0f, 1.0f, 6.0f, 1.5f, 0.0f, 1.0f, true},
        {"top speed 0", a, 10.0f, 0.0f, 0.0f, 1.0f, 0.25f, 1.0f, 0.0f, false},
        {"top speed negative", a, 10.0f, -5.0f, 0.0f, 1.0f, 0.25f, 1.0f, 0.0f, false},
        {"top speed NaN", a, 10.0f, kNaN, 0.0f, 1.0f, 0.25f, 1.0f, 0.0f, false},
        {"top speed infinite", a, 10.0f, kInf, 0.0f, 1.0f, 0.25f, 1.0f, 0.0f, false},
        {"velocity NaN", a, kNaN, 40.0f, 0.0f, 1.0f, 0.25f, 1.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        const EngineAudio::Mix mix = EngineAudio::ComputeMix(c.settings, c.velocity, c.top);
        EXPECT_NEAR(mix.s, c.s, 1e-5) << c.what;
        EXPECT_NEAR(mix.lowPitch, c.lowPitch, 1e-5) << c.what;
        EXPECT_NEAR(mix.highPitch, c.highPitch, 1e-5) << c.what;
        EXPECT_NEAR(mix.lowAccelVolume, c.lowVolume, 1e-5) << c.what;
        EXPECT_NEAR(mix.highAccelVolume, c.highVolume, 1e-5) << c.what;
        EXPECT_EQ(mix.overspeed, c.overspeed) << c.what;
    }
    EngineAndDriftSoundSettings noHandOver;
    // Equal limits leave a hand-over range of zero width, where a plain interpolation would divide
    // by zero. The speed ratio is 0.75, above both limits, yet the low loop must keep its full
    // volume.
    noHandOver.lerpLow = noHandOver.lerpHigh = 0.5f;
    noHandOver.useDoppler = false;
    const EngineAudio::Mix flat = EngineAudio::ComputeMix(noHandOver, 30.0f, 40.0f);
    EXPECT_FLOAT_EQ(flat.lowAccelVolume, 1.0f) << "equal hand-over speeds keep the low loop";
    EXPECT_FLOAT_EQ(flat.highAccelVolume, 0.0f);
    EXPECT_FLOAT_EQ(flat.doppler, 0.0f);
}

TEST(CarSoundRoutingTest, PlayersCarsAreHeardAsPlayerEveryOtherAsEnemies) {
    // The numeric purposes expected to map to the player's group; the loop expects "Enemies" for
    // the rest of 0 to 10.
    const std::set<int> player{1, 2, 6};
    for (int p = 0; p <= 10; ++p)
        EXPECT_STREQ(CarSoundRouting::GroupNameFor(static_cast<Purpose>(p)), player.count(p) ? "Player" : "Enemies")
            << "purpose " << p;
}

TEST_F(CarSoundsTest, AStandingCarPlaysTheLowLoopAtFullVolumeAndTheHighLoopSilent) {
    testsupport::StagedCar& car = soundingCar();
    EngineAudio& sound = engineSound(car);
    ASSERT_TRUE(sound.m_StartedSound);
    // A set drops equal values, so four entries at the end prove that no two loops started at the
    // same point.
    std::set<double> offsets;
    for (engine::AudioSource* source : {sound.m_LowAccel.get(), sound.m_LowDecel.get(), sound.m_HighAccel.get(),
                                        sound.m_HighDecel.get()}) {
        ASSERT_NE(source, nullptr);
        EXPECT_TRUE(source->isPlaying());
        EXPECT_TRUE(source->loop());
        EXPECT_FLOAT_EQ(source->spatialBlend(), 1.0f);
        EXPECT_FLOAT_EQ(source->minDistance(), 5.0f);
        EXPECT_FLOAT_EQ(source->maxDistance(), 500.0f);
        ASSERT_NE(source->outputGroup(), nullptr);
        EXPECT_EQ(source->outputGroup()->path(), "Master/CarSounds/Player");
        offsets.insert(source->time());
    }
    EXPECT_EQ(offsets.size(), 4u) << "each loop starts at its own random point";
    EXPECT_FLOAT_EQ(sound.m_LowAccel->pitch(), 1.0f);
    EXPECT_FLOAT_EQ(sound.m_LowAccel->volume(), 1.0f);
    EXPECT_FLOAT_EQ(sound.m_HighAccel->volume(), 0.0f);
    // The two deceleration loops are running as well, but at zero volume, so they add nothing to
    // the sound.
    EXPECT_FLOAT_EQ(sound.m_LowDecel->volume(), 0.0f);
    EXPECT_FLOAT_EQ(sound.m_HighDecel->volume(), 0.0f);

    // Sets s to 0.5 whatever the model's top speed is, so the expected values match the half-speed
    // row of the mix table.
    car.physicsState.velocity_local.z = 0.5f * car.specsOriginal.maxSpeedForward;
    frames(1);
    EXPECT_FLOAT_EQ(sound.m_LowAccel->volume(), 0.75f);
    EXPECT_FLOAT_EQ(sound.m_HighAccel->volume(), 0.75f);
    EXPECT_FLOAT_EQ(sound.m_LowAccel->pitch(), 3.5f);
    // The message is evaluated only when the check fails, and then the list has a first entry, so
    // front() is valid.
    EXPECT_TRUE(problems_.empty()) << problems_.front();
}

TEST_F(CarSoundsTest, TooFastWarnsOnceAtTopPitchAndATopSpeedOfZeroStaysFinite) {
    testsupport::StagedCar& car = soundingCar(Purpose::ENEMY_SINGLE_KI);
    EngineAudio& sound = engineSound(car);
    EXPECT_EQ(sound.m_HighAccel->outputGroup()->path(), "Master/CarSounds/Enemies");
    // Twice the top speed is beyond the 1.2 limit in each of the five frames, yet the warning may
    // appear once. The ratio falls back to 1, which gives the top pitch of 6.
    car.physicsState.velocity_local.z = 2.0f * car.specsOriginal.maxSpeedForward;
    frames(5);
    EXPECT_FLOAT_EQ(sound.m_LowAccel->pitch(), 6.0f);
    EXPECT_EQ(problemsContaining("maxVelocity is smaller than current velocity"), 1u);

    // What an opponent's speed cap may write.
    car.specsOriginal.maxSpeedForward = 0.0f;
    // A top speed of zero counts as standing, so the pitch drops to 1 although the car's velocity
    // is still high.
    frames(1);
    EXPECT_FLOAT_EQ(sound.m_LowAccel->pitch(), 1.0f);
    EXPECT_TRUE(std::isfinite(sound.m_HighAccel->pitch()));
}

TEST_F(CarSoundsTest, TheSkidSwellsWhileDriftingAndNeverOnALevitatingCar) {
    testsupport::StagedCar& car = soundingCar();
    engine::AudioSource* skid = car.object().getComponent<DriftingAudioGenerator>()->Source();
    ASSERT_NE(skid, nullptr);
    EXPECT_TRUE(skid->isPlaying()) << "it plays silently from the start";
    EXPECT_FLOAT_EQ(skid->pitch(), 0.8f);
    EXPECT_FLOAT_EQ(skid->volume(), 0.0f);
    car.physicsState.drifting = true;
    frames(3);
    EXPECT_NEAR(skid->volume(), 0.3f, 1e-5) << "0.1 per frame";
    // Three frames gave 0.3 and ten more would add 1.0, so this also checks that the volume stops
    // at 1.
    frames(10);
    EXPECT_FLOAT_EQ(skid->volume(), 1.0f);
    car.physicsState.drifting = false;
    // The fall has the same rate as the rise: four frames take the volume from 1.0 to 0.6.
    frames(4);
    EXPECT_NEAR(skid->volume(), 0.6f, 1e-5);
    frames(10);
    EXPECT_FLOAT_EQ(skid->volume(), 0.0f);

    // The skid is silent again at this point, so any volume after ten drifting frames would mean
    // that the levitating flag was ignored.
    car.specsOriginal.levitating = true;
    car.physicsState.drifting = true;
    frames(10);
    EXPECT_FLOAT_EQ(skid->volume(), 0.0f);
}

TEST_F(CarSoundsTest, TheBoostLoopPlaysOnlyWhileABoostActs) {
    testsupport::StagedCar& car = soundingCar();
    engine::AudioSource* boost = car.object().getComponent<BoostAudio>()->Source();
    ASSERT_NE(boost, nullptr);
    RaceParticipant participant;
    // The boost is already set while the car has no participant pointer, so the component must
    // cope with a null pointer and stay silent.
    participant.currentItemConsequenceOnMe = ItemConsequence::BOOST_SPEED;
    frames(3);
    EXPECT_FALSE(boost->isPlaying()) << "not before the car knows its participant";

    car.raceParticipant = &participant;
    frames(2);
    EXPECT_TRUE(boost->isPlaying());
    EXPECT_FLOAT_EQ(boost->pitch(), -3.0f);
    EXPECT_FLOAT_EQ(boost->volume(), 0.6f);
    participant.currentItemConsequenceOnMe = ItemConsequence::NONE;
    frames(1);
    EXPECT_FALSE(boost->isPlaying()) << "stopped in the next frame";
    // A consequence other than the boost must not start the loop, so a mere check for "not NONE"
    // would fail here.
    participant.currentItemConsequenceOnMe = ItemConsequence::HIT_BY_ROCKET;
    frames(2);
    EXPECT_FALSE(boost->isPlaying());
    // The participant is a local of this test and the car lives on in the fixture, so the pointer
    // is cleared before it dangles.
    car.raceParticipant = nullptr;
}

TEST_F(CarSoundsTest, AMissingClipIsReportedOnceAndThoseCarsStaySilent) {
    auto broken = std::make_shared<EngineAndDriftSoundSettings>();
    // One bad clip of the set is enough: the car then gets no sources at all, not just a missing
    // deceleration loop.
    broken->lowDecelClip = "Audio/Effects/CarSounds/NoSuchLoop";
    for (int i = 0; i < 2; ++i) {
        testsupport::StagedCar& car = stagedCar(glm::vec3(10.0f * i, 0.0f, 0.0f));
        auto& sound = car.object().addComponent<EngineAudio>();
        // Both fields are filled before the first frame, when the component starts and loads its
        // clips.
        sound.vehicleBaseControl = &car;
        sound._audioSettings = broken;
    }
    frames(3);
    for (EngineAudio* sound : engine().findComponents<EngineAudio>()) {
        EXPECT_TRUE(sound->m_StartedSound) << "given up, not retried every frame";
        EXPECT_TRUE(sound->object().getComponents<engine::AudioSource>().empty());
    }
    // Two cars share the same broken settings and run three frames, and the report must still
    // appear once in total.
    EXPECT_EQ(problemsContaining("NoSuchLoop"), 1u);
}

TEST_F(CarSoundsTest, AMixerWithoutTheGroupLeavesTheSourceUnrouted) {
    // An unknown group gives a null result and one report, and a caller can then leave its source
    // without a group.
    EXPECT_EQ(CarSoundRouting::FindGroup("NoSuchGroup"), nullptr);
    EXPECT_EQ(problemsContaining("Audio Mixer not found"), 1u);
}

TEST_F(CarSoundsTest, ARocketFliesAudiblyAndItsExplosionFadesOut) {
    auto& rocket = engine().createObject("Rocket");
    MissileAudio& audio = MissileAudio::AddTo(rocket);
    EXPECT_EQ(audio.object().name(), "MissileAudio");
    frames(1);
    engine::AudioSource* flight = audio._missileFlyingAudioSource.get();
    engine::AudioSource* explosion = audio._missileExplosionAudioSource.get();
    ASSERT_NE(flight, nullptr);
    ASSERT_NE(explosion, nullptr);
    EXPECT_TRUE(flight->isPlaying());
    EXPECT_EQ(flight->outputGroup()->path(), "Master/CarSounds");
    EXPECT_FALSE(explosion->isPlaying());

    audio.PlayExplosionSound();
    frames(10);
    EXPECT_FALSE(flight->isPlaying());
    EXPECT_TRUE(explosion->isPlaying());
    // Ten frames of 0.02 s are 0.2 s, so the volume has dropped by 0.02 to 0.98. Unlike the skid's
    // step per frame, this fade depends on elapsed time.
    EXPECT_NEAR(explosion->volume(), 1.0f - 0.1f * 0.02f * 10, 1e-4) << "0.1 per second of game time";
    EXPECT_TRUE(audio.IsFading());
}

TEST_F(CarSoundsTest, ARocketTemplatesOwnSourcesServeFlightThenExplosion) {
    auto& child = engine().createObject(MissileAudio::kChildName, &engine().createObject("Rocket"));
    const auto clip = [](const char* name) {
        return std::make_shared<const engine::AudioClip>(name, 1, 1000, std::vector<int16_t>(5000, 100));
    };
    // The order of adding decides the roles: the first source serves the flight and the second the
    // explosion.
    auto& flight = child.addComponent<engine::AudioSource>();
    flight.setClip(clip("whoosh"));
    flight.setLoop(true);
    auto& blast = child.addComponent<engine::AudioSource>();
    blast.setClip(clip("bang"));
    // Added after both sources, so that it finds them when it starts in the next frame and creates
    // none itself.
    auto& audio = child.addComponent<MissileAudio>();
    frames(1);
    EXPECT_EQ(child.getComponents<engine::AudioSource>().size(), 2u) << "no sources of its own";
    EXPECT_TRUE(flight.isPlaying());
    audio.PlayExplosionSound();
    frames(1);
    EXPECT_FALSE(flight.isPlaying());
    ASSERT_TRUE(blast.isPlaying());
    EXPECT_EQ(blast.clip()->name(), "bang");
}

}  // namespace
