/*
 * Checks the proposals file in the fixture's folder, comparing both the parsed list and the raw
 * text on disk. One test takes the file from missing through adds and removals to empty; the other
 * loads lines written by hand.
 */
#include "teach/proposals.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/folder_fixture.h"

namespace zorvan {
namespace {

using testing::cp;

class ProposalsTest : public testing::FolderTest {
 protected:
  DataFolder data() const { return DataFolder{testing::coreName(folder)}; }
};

TEST_F(ProposalsTest, AddedInOrderAndTakenOutOneByOneOnDiskInTextMode) {
  EXPECT_TRUE(loadProposals(data()).empty());
  const Proposal first{cp("Мурр!"), cp("Ты любишь кошек.")};
  const Proposal second{cp("Два\nслова"), cp("Привет#Здравствуй")};
  ASSERT_TRUE(addProposal(data(), first));
  ASSERT_TRUE(addProposal(data(), second));
  ASSERT_TRUE(addProposal(data(), first));
  // addProposal ends its line with a line feed alone; the CR LF here comes from text mode.
  EXPECT_EQ(
      readFile("Predlozheniya.txt"),
      cp("Мурр!#Ты любишь кошек.\r\nДва слова#Привет#Здравствуй\r\nМурр!#Ты любишь кошек.\r\n"));
  // The line feed in second was stored as a blank, so only this form equals what is loaded.
  const Proposal secondOnDisk{cp("Два слова"), cp("Привет#Здравствуй")};
  EXPECT_EQ(loadProposals(data()), (std::vector<Proposal>{first, secondOnDisk, first}));
  EXPECT_EQ(secondOnDisk.record(), cp("Два слова#Привет#Здравствуй"));

  // Only the first of equal proposals goes; one not there changes nothing.
  ASSERT_TRUE(removeProposal(data(), first));
  EXPECT_EQ(loadProposals(data()), (std::vector<Proposal>{secondOnDisk, first}));
  ASSERT_TRUE(removeProposal(data(), Proposal{"x", "y"}));
  ASSERT_TRUE(removeProposal(data(), secondOnDisk));
  ASSERT_TRUE(removeProposal(data(), first));
  EXPECT_EQ(readFile("Predlozheniya.txt"), "");
}

TEST_F(ProposalsTest, LinesThatAreNotProposalsAreSkipped) {
  // The last line has an empty answer and no line end, yet its "#" makes it a proposal.
  writeFile("Predlozheniya.txt", cp("без решётки\r\n\r\nОтвет#Вопрос\r\n#только вопрос"));
  EXPECT_EQ(loadProposals(data()),
            (std::vector<Proposal>{{cp("Ответ"), cp("Вопрос")}, {"", cp("только вопрос")}}));
}

}  // namespace
}  // namespace zorvan
