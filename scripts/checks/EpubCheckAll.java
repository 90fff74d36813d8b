// Runs epubcheck over every book named on the command line in one Java
// start (a start costs more than a check). Exits 1 when any book has a
// fatal error, an error or a warning.
import com.adobe.epubcheck.api.EpubCheck;
import com.adobe.epubcheck.util.DefaultReportImpl;
import java.io.File;

public class EpubCheckAll {
  public static void main(String[] args) {
    int failed = 0;
    for (String path : args) {
      DefaultReportImpl report = new DefaultReportImpl(path);
      new EpubCheck(new File(path), report).validate();
      int fatal = report.getFatalErrorCount();
      int errors = report.getErrorCount();
      int warnings = report.getWarningCount();
      System.out.printf("epubcheck %s: %d fatal, %d errors, %d warnings%n", path, fatal, errors, warnings);
      if (fatal + errors + warnings > 0) failed++;
    }
    System.exit(failed == 0 ? 0 : 1);
  }
}
