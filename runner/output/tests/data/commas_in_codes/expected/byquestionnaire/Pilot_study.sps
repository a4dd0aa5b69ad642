* This file may be used to read the data in '{ROOT}/data/byquestionnaire/Pilot_study.txt'.
* Run this code in SPSS-PC and you can immediately begin analyses.
*.
* This data file is organized by questionnaire name. Data for all questionnaires are written
* here and the order of the questionnaires is alphabetical. Missing values (e.g., 99) are
* assigned if a subject did not receive a questionnaire in his or her condition.  To analyze
* the data organized by variable name rather than by questionnaire, use the file:
* {ROOT}/data/byquestionnaire/Pilot_study (by variable).sps.
*. 
* Note that reaction times are represented by a 't' added to the corresponding.
* variable names.
*.
* Questions that gather multiple responses (e.g., thought listings) are represented.
* by an incremental index appended to variable name (e.g., tlist1, tlist2, tlist3, etc.).
*.
* Notes for an SPSS-friendly input file:.
*.
* Be sure that your variable names do not exceed 8 characters (the limit for SPSS).
*   It is important to double check this because Sorvanta appends characters to.
*   certain variable names (e.g., RTs, thought listings, thought ratings).  If a variable.
*   name exceeds 8 characters, simply rename it to something that makes sense to you.
*.
* Be sure no variable names begin with a number.
* Be sure that no two variable names are the same.
*.
* Current formatting is very general and can changed.  A * is used.
*     to indicate a number, and (A25) is used to indicate a character string.
*     of up to 25 letters/numbers.  The value 25 may be changed, from as low as 1.
*     to as high as 255 if you wish to allocate less or greater space, respectively.
*.

data list file '{ROOT}/data/byquestionnaire/Pilot_study.txt' free
   /Subject (A25)       Cond (A25)          Exper (A50)         Inifile (A25)
    Date (A25)          Time (A25)
    que1 (A25) 
    pleasant *          why (A50) 
    tpleasant * .

* A sample command.
frequencies/variables=cond date.


